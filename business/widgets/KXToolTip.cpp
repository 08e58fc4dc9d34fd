/*
 * Sizes, places and paints the hover tip. Each change of text or width limit goes through
 * updateSize, which reserves room for the text and, for directions 0 to 3, the margins and a strip
 * for the arrow; paintEvent splits that size back into box and arrow. placement works from the
 * size too, so text and limit have to be set before showAt.
 */
#include "business/widgets/KXToolTip.h"

#include "business/constants/KXBusiStatics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QTextOption>

#include <cmath>

KXToolTip::KXToolTip(int direction, const QString &text, QWidget *parent)
    : QWidget(parent), m_direction(direction), m_font(UI_FONT_FAMILY), m_text(text)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // Keeps the window the user is working in active while the tip appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_font.setPixelSize(12);
    setFixedSize(60, 30);
    updateSize();
}

void KXToolTip::setText(const QString &text)
{
    m_text = text;
    updateSize();
}

void KXToolTip::setMaxWidth(int width)
{
    m_maxWidth = qMax(100, width);
    updateSize();
}

void KXToolTip::updateSize()
{
    const QFontMetrics metrics(m_font);
    int w = metrics.horizontalAdvance(m_text);
    int h = metrics.height();
    if (w > m_maxWidth) {
        // Text 700 pixels wide at a limit of 300 gives ceil(2.33) = 3 lines, so the text area
        // becomes 300 wide and three line heights tall. The cast to double keeps the division from
        // dropping the fraction.
        const int lines = int(std::ceil(double(w) / m_maxWidth));
        w = m_maxWidth;
        h *= lines;
    }
    switch (m_direction) {
    case 0:
    case 2:
        setFixedSize(w + m_arrowSize + 2 * m_marginX, h + 2 * m_marginY);
        break;
    case 1:
    case 3:
        setFixedSize(w + 2 * m_marginX, h + m_arrowSize + 2 * m_marginY);
        break;
    default:
        setFixedSize(w, h);
        break;
    }
}

void KXToolTip::configure(KXToolTip *&tip, int direction, const QString &text, int maxWidth)
{
    if (text.isEmpty())
        return;
    if (tip) {
        tip->setText(text);
    } else {
        tip = new KXToolTip(direction, text, nullptr);
        tip->hide();
    }
    tip->setMaxWidth(maxWidth);
}

// With anchor (100, 50), size 80 x 30 and direction 1 the corner is (60, 50). paintEvent puts the
// arrow's point at (40, 0) inside the tip, which lands on the anchor.
QPoint KXToolTip::placement(int direction, const QPoint &anchor, const QSize &size)
{
    switch (direction) {
    case 0:
        return QPoint(anchor.x(), anchor.y() - size.height() / 2);
    case 1:
        return QPoint(anchor.x() - size.width() / 2, anchor.y());
    case 2:
        return QPoint(anchor.x() - size.width(), anchor.y() - size.height() / 2);
    case 3:
        return QPoint(anchor.x() - size.width() / 2, anchor.y() - size.height());
    default:
        return QPoint(0, 0);
    }
}

void KXToolTip::showAt(const QPoint &global)
{
    move(placement(m_direction, global, size()));
    show();
}

void KXToolTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    const int s = m_arrowSize;
    QPolygon arrow;
    QRect box(0, 0, w, h);
    switch (m_direction) {
    case 0:
        arrow << QPoint(s, h / 2 - s) << QPoint(0, h / 2) << QPoint(s, h / 2 + s);
        box = QRect(s, 0, w - s, h);
        break;
    case 1:
        arrow << QPoint(w / 2 - s, s) << QPoint(w / 2, 0) << QPoint(w / 2 + s, s);
        box = QRect(0, s, w, h - s);
        break;
    case 2:
        arrow << QPoint(w - s, h / 2 - s) << QPoint(w, h / 2) << QPoint(w - s, h / 2 + s);
        box = QRect(0, 0, w - s, h);
        break;
    case 3:
        arrow << QPoint(w / 2 - s, h - s) << QPoint(w / 2, h) << QPoint(w / 2 + s, h - s);
        box = QRect(0, 0, w, h - s);
        break;
    default:
        break;
    }
    // Box and arrow are filled separately, so a pen would draw a line where they meet.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 175));
    painter.drawRoundedRect(box, 3, 3);
    if (!arrow.isEmpty())
        painter.drawPolygon(arrow);
    painter.setPen(Qt::white);
    painter.setFont(m_font);
    QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WordWrap);
    // For directions 0 to 3 these are the margins updateSize added, so the rectangle left has the
    // size computed for the text.
    painter.drawText(box.adjusted(m_marginX, m_marginY, -m_marginX, -m_marginY), m_text, option);
}
