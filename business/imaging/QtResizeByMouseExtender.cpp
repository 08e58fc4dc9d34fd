/*
 * Lets the user drag the edges and corners of a widget, or of a shared rectangle inside it, by
 * filtering the widget's mouse moves. While the left button is up, each move runs hitTest(), which
 * remembers the region under the pointer and sets its cursor. While it is down, resizeTo() moves
 * the sides of the remembered region and emits resized(). Positions are compared in global
 * coordinates, so both cases share the same arithmetic.
 */
#include "business/imaging/QtResizeByMouseExtender.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

bool isResizeShape(Qt::CursorShape shape)
{
    return shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor || shape == Qt::SizeFDiagCursor
           || shape == Qt::SizeBDiagCursor;
}

Qt::CursorShape shapeOf(QtResizeByMouseExtender::Region region)
{
    switch (region) {
    case QtResizeByMouseExtender::Top:
    case QtResizeByMouseExtender::Bottom:
        return Qt::SizeVerCursor;
    case QtResizeByMouseExtender::Left:
    case QtResizeByMouseExtender::Right:
        return Qt::SizeHorCursor;
    case QtResizeByMouseExtender::TopLeft:
    case QtResizeByMouseExtender::BottomRight:
        return Qt::SizeFDiagCursor;
    // Reached for the top right and bottom left corners; hitTest() does not ask for a shape when
    // the region is None.
    default:
        return Qt::SizeBDiagCursor;
    }
}

} // namespace

QtResizeByMouseExtender::QtResizeByMouseExtender(QWidget *widget, std::shared_ptr<QRect> rect)
    : QObject(widget), m_savedCursor(widget->cursor()), m_rect(std::move(rect)), m_widget(widget)
{
    // The limits are read once, here. For a rectangle the upper limit is the widget's present
    // size, so the widget should have its final size by now.
    if (m_rect) {
        m_minWidth = kMinRectSide;
        m_minHeight = kMinRectSide;
        m_maxWidth = widget->width();
        m_maxHeight = widget->height();
    } else {
        m_minWidth = widget->minimumWidth();
        m_minHeight = widget->minimumHeight();
        m_maxWidth = widget->maximumWidth();
        m_maxHeight = widget->maximumHeight();
    }
    // Without tracking, Qt reports moves only while a button is held, and hovering could neither
    // change the cursor nor choose a region.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool QtResizeByMouseExtender::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_enabled || watched != m_widget || event->type() != QEvent::MouseMove)
        return false;
    if (m_rect && !m_rect->isValid())
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!(mouse->buttons() & Qt::LeftButton)) {
        const Qt::CursorShape before = m_widget->cursor().shape();
        // A resize cursor was set by hitTest() itself; saving it would leave the widget with that
        // cursor after the pointer moves off the edge.
        if (!isResizeShape(before))
            m_savedCursor = m_widget->cursor();
        m_region = hitTest(mouse->globalPos(), true);
        if (m_region != None)
            return true;
        if (isResizeShape(before))
            m_widget->setCursor(m_savedCursor);
        return false;
    }
    // The region is the one found before the press and is not looked up again during the drag, so
    // a fast pointer may leave the band without losing the edge.
    if (m_region == None)
        return false;
    resizeTo(mouse->globalPos());
    return true;
}

QtResizeByMouseExtender::Region QtResizeByMouseExtender::hitTest(const QPoint &p, bool setCursor)
{
    if (!m_widget)
        return None;
    const QPoint tl = m_rect ? m_widget->mapToGlobal(m_rect->topLeft()) : m_widget->mapToGlobal(QPoint(0, 0));
    const QPoint br = m_rect ? m_widget->mapToGlobal(m_rect->bottomRight())
                             : m_widget->mapToGlobal(QPoint(m_widget->width() - 1, m_widget->height() - 1));
    const int inner = kBand - 1;
    const bool left = tl.x() <= p.x() && p.x() <= tl.x() + inner;
    const bool right = br.x() - inner <= p.x() && p.x() <= br.x();
    const bool top = tl.y() <= p.y() && p.y() <= tl.y() + inner;
    const bool bottom = br.y() - inner <= p.y() && p.y() <= br.y();
    Region region = None;
    // Corners are tested before sides, because a point in a corner also satisfies both side tests.
    if (left && top)
        region = TopLeft;
    else if (right && bottom)
        region = BottomRight;
    else if (left && bottom)
        region = BottomLeft;
    else if (right && top)
        region = TopRight;
    else if (left)
        region = Left;
    else if (right)
        region = Right;
    else if (top)
        region = Top;
    else if (bottom)
        region = Bottom;
    if (setCursor && region != None)
        m_widget->setCursor(shapeOf(region));
    return region;
}

// Each side is checked against the limits on its own: a corner drag that has reached the width
// limit can still change the height. A side whose new distance is out of range stays where it is.
void QtResizeByMouseExtender::resizeTo(const QPoint &p)
{
    const QPoint tl = m_rect ? m_widget->mapToGlobal(m_rect->topLeft()) : m_widget->mapToGlobal(QPoint(0, 0));
    const QPoint br = m_rect ? m_widget->mapToGlobal(m_rect->bottomRight())
                             : m_widget->mapToGlobal(QPoint(m_widget->width() - 1, m_widget->height() - 1));
    QRect r(tl, br);
    const auto within = [](int d, int low, int high) { return low <= d && d <= high; };
    if (m_region == Left || m_region == TopLeft || m_region == BottomLeft) {
        if (within(br.x() - p.x(), m_minWidth, m_maxWidth))
            r.setLeft(p.x());
    }
    if (m_region == Right || m_region == BottomRight || m_region == TopRight) {
        if (within(p.x() - tl.x(), m_minWidth, m_maxWidth))
            r.setRight(p.x() - 1);
    }
    if (m_region == Top || m_region == TopLeft || m_region == TopRight) {
        if (within(br.y() - p.y(), m_minHeight, m_maxHeight))
            r.setTop(p.y());
    }
    if (m_region == Bottom || m_region == BottomLeft || m_region == BottomRight) {
        if (within(p.y() - tl.y(), m_minHeight, m_maxHeight))
            r.setBottom(p.y() - 1);
    }
    if (m_rect)
        *m_rect = QRect(m_widget->mapFromGlobal(r.topLeft()), r.size());
    else
        m_widget->setGeometry(r);
    emit resized();
}
