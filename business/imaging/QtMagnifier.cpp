/*
 * Paints a panel that trails the pointer over a frozen grab of the screen. followCursor() stores
 * the position and places the panel, setRectSize() stores the numbers to print, and paintEvent()
 * turns both into an enlarged cut-out, a cross, two frames and two lines of text. Positions are in
 * the parent's coordinates and index the grab directly, so parent and grab must share an origin
 * and scale.
 */
#include "business/imaging/QtMagnifier.h"

#include <QPainter>

QtMagnifier::QtMagnifier(std::shared_ptr<QPixmap> grab, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint), m_grab(std::move(grab))
{
    // Converted once here, because paintEvent() reads a single pixel and a pixmap offers no direct
    // pixel access.
    m_grabImage = m_grab->toImage();
    setFixedSize(kZoomWidth, kZoomWidth);
    hide();
}

void QtMagnifier::setRectSize(int width, int height)
{
    m_width = width;
    m_height = height;
    update();
}

void QtMagnifier::followCursor(const QPoint &pos)
{
    m_cursor = pos;
    raise();
    QPoint target(pos.x() + 4, pos.y() + 26);
    QWidget *parent = parentWidget();
    // Example: with a parent 1000 high and the pointer at y 900, 926 + 122 passes the edge, so the
    // panel goes to 900 - 122 - 26 = 752.
    if (parent && parent->height() < target.y() + height())
        target.setY(pos.y() - height() - 26);
    if (parent && parent->width() < target.x() + width())
        target.setX(pos.x() - width() - 4);
    move(target);
}

void QtMagnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 180));
    const QRect source(m_cursor.x() - 15, m_cursor.y() - 11, 30, 22);
    const QRect bounds = parentWidget() ? parentWidget()->rect() : m_grab->rect();
    const QRect cut = source.intersected(bounds);
    const double sx = double(kZoomWidth) / 30;
    const double sy = double(kZoomHeight) / 22;
    if (!cut.isEmpty()) {
        // Near an edge the cut shrinks but keeps its place in the panel. With the pointer at (5,
        // 5) the source starts at x -10, the cut at 0, so it is drawn from 10 * 122 / 30, about
        // 41.
        const QRect moved = cut.translated(-source.topLeft());
        const QRectF target(moved.x() * sx, moved.y() * sy, moved.width() * sx, moved.height() * sy);
        painter.drawPixmap(target, *m_grab, QRectF(cut));
    }
    painter.setPen(QPen(QColor(0, 180, 255, 180), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(kZoomWidth / 2, 0, kZoomWidth / 2, kZoomHeight - 4);
    painter.drawLine(0, kZoomHeight / 2, kZoomWidth, kZoomHeight / 2);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(QRect(QPoint(2, 2), QPoint(width() - 3, kZoomHeight - 3)));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("微软雅黑")));
    painter.drawText(6, kZoomHeight + 14, QStringLiteral("%1×%2").arg(m_width).arg(m_height));
    const QRgb pixel = m_grabImage.valid(m_cursor) ? m_grabImage.pixel(m_cursor) : 0;
    painter.drawText(6, kZoomHeight + 27,
                     QStringLiteral("RGB:(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)));
}
