#include "business/chat/MsgReadOrganItemWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>

MsgReadOrganItemWidget::MsgReadOrganItemWidget(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
    setFixedHeight(26);
    setStyleSheet(QStringLiteral(".QWidget{border:0px;background-color:#E6E6E6;}"));
    auto *inner = new QWidget(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(inner);
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(5, 0, 0, 0);
    row->setSpacing(5);
    m_nameLabel = new QLabel(inner);
    m_nameLabel->setTextFormat(Qt::PlainText); // names come from other companies
    m_nameLabel->setText(name);
    // As rich text made from the plain name, so markup in it shows as typed.
    m_nameLabel->setToolTip(Qt::convertFromPlainText(name));
    row->addWidget(m_nameLabel);
    row->addStretch();
}
