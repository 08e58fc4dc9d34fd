/*
 * Builds a row from a text label and a delete button and turns mouse actions into signals that
 * carry the row's text. The row removes nothing itself; acting on sgDeleteItem is left to the
 * receiver. Hovering only switches the button's visibility.
 */
#include "business/widgets/editors/ComboItemWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

ComboItemWidget::ComboItemWidget(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    m_label = new QLabel(text, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFixedHeight(46);
    m_label->setStyleSheet(QStringLiteral(
        "QLabel{border:0px solid #d3dce6;padding-left:50px;font:14px;color:#282828;text-align:left;}"));
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setFixedSize(14, 14);
    m_deleteButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/Resources/msgpage/sysbtn2.png);}"
                                                 "QPushButton:hover{border-image:url(:/Resources/msgpage/sysbtn3.png);}"));
    // Hidden until enterEvent shows it; leaveEvent hides it again.
    m_deleteButton->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 10, 0);
    row->addWidget(m_label);
    row->addStretch();
    row->addWidget(m_deleteButton);
    m_label->installEventFilter(this);
    // The row filters its own events besides the label's, so a release on the free space beside
    // the label selects too.
    installEventFilter(this);
    connect(m_deleteButton, &QPushButton::clicked, this, &ComboItemWidget::onDeleteItem);
}

void ComboItemWidget::onDeleteItem()
{
    emit sgDeleteItem(m_text);
}

bool ComboItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as only a mouse event has a button. A click on the
    // delete button is handled there and does not select the row.
    if ((watched == m_label || watched == this) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit sgSelectItem(m_text);
    return QWidget::eventFilter(watched, event);
}

void ComboItemWidget::enterEvent(QEvent *event)
{
    m_deleteButton->show();
    QWidget::enterEvent(event);
}

void ComboItemWidget::leaveEvent(QEvent *event)
{
    m_deleteButton->hide();
    QWidget::leaveEvent(event);
}
