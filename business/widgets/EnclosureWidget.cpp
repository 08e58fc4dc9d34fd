/*
 * Lays out the chip by fixed coordinates instead of a layout, so the sizes here must be changed
 * together. The close button only emits a signal; the chip neither hides nor deletes itself.
 */
#include "business/widgets/EnclosureWidget.h"

#include "ui/KXUiUtils.h"

#include <QLabel>
#include <QPushButton>

EnclosureWidget::EnclosureWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(80, 80);
    m_icon = new QLabel(this);
    m_icon->setGeometry(20, 10, 40, 40);
    m_icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/Resources/friendpage/excel.png)}"));
    m_name = new QLabel(this);
    // A file name is foreign text: as plain text, any markup in it is shown as typed.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFixedHeight(24);
    m_name->setStyleSheet(QStringLiteral("QLabel{font:12px; color:#000000};"));
    m_name->setGeometry(0, 50, 80, 24);
    m_close = new QPushButton(this);
    m_close->setGeometry(50, 0, 20, 20);
    m_close->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/Resources/friendpage/del.png)}"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QPushButton::clicked, this, &EnclosureWidget::sgCloseEnclosure);
}

void EnclosureWidget::setEnclosureInfo(QString icon, QString name)
{
    if (!icon.isEmpty())
        m_icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1)}").arg(icon));
    if (!name.isEmpty()) {
        // 80 is the label's width; the whole name stays readable in the tooltip.
        SetPlainText(m_name, GetElidedText(name, m_name->font(), 80));
        m_name->setToolTip(PlainToolTip(name));
    }
}
