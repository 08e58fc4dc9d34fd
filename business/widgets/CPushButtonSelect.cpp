/*
 * Draws a checkable choice button with a tick in its corner, whose visibility follows the checked
 * state.
 */
#include "business/widgets/CPushButtonSelect.h"

#include <QFontMetrics>
#include <QLabel>

CPushButtonSelect::CPushButtonSelect(QString text, QWidget *parent) : QPushButton(parent), m_text(text)
{
    // Measured at the 14 pixels the style sheet sets; the extra 32 are 16 of padding on each side,
    // so a 56 pixel text gives a width of 88.
    QFont measure = font();
    measure.setPixelSize(14);
    setFixedSize(QFontMetrics(measure).horizontalAdvance(text) + 32, 30);
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setStyleSheet(QStringLiteral(
        "QPushButton{outline:none;}"
        "QPushButton:checked{border:1px solid #29A1F7;font:14px;color:#29A1F7;}"
        "QPushButton:!checked{border:1px solid #d3dce6;border-radius:2px;padding:0px 16px;background:#ffffff;"
        "font:14px;color:#282828;}"));
    m_tick = new QLabel(this);
    m_tick->setFixedSize(22, 22);
    m_tick->setStyleSheet(
        QStringLiteral("QLabel{border:0px;background:transparent;border-image:url(:/Resources/friendpage/select.png);}"));
    m_tick->hide();
    m_tick->move(width() - 22, height() - 22);
    connect(this, &QPushButton::toggled, this, &CPushButtonSelect::setItemChecked);
}

void CPushButtonSelect::setItemChecked(bool check)
{
    m_tick->setVisible(check);
    // Setting an unchanged state emits no toggled signal, so the connection back to this method
    // does not loop.
    setChecked(check);
}
