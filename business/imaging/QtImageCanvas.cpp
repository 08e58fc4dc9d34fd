/*
 * Holds one picture and the rectangle it is drawn in, m_displayRect, in widget coordinates; the
 * scale is not stored but read back from that rectangle's width. Loading, turning, zooming and
 * panning change the rectangle and ask for a repaint, and paintEvent turns it into pixels through
 * the pixmap m_cached. Code that replaces m_displayed has to clear m_cached, since the cache is
 * otherwise judged by geometry alone.
 */
#include "business/imaging/QtImageCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QWheelEvent>

#include <cmath>

namespace {

// Beyond this many pixels the scaled picture is not kept whole: at the top
// zoom steps of a photograph it would take gigabytes. Only the part in view
// is scaled then, at each repaint.
constexpr qint64 kMaxCachedPixels = 24LL * 1000 * 1000;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, so coordinates left of the
// widget round the same way as those inside it.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

QtImageCanvas::QtImageCanvas(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void QtImageCanvas::setImage(const QImage &image)
{
    m_source = image;
    m_displayed = image;
    m_cached = QPixmap();
    fitImage();
}

void QtImageCanvas::rotateImage()
{
    if (m_displayed.isNull())
        return;
    m_displayed = m_displayed.transformed(QTransform().rotate(90), Qt::FastTransformation);
    m_cached = QPixmap();
    fitImage();
}

double QtImageCanvas::scale() const
{
    if (m_displayed.isNull() || m_displayed.width() == 0)
        return 0;
    return double(m_displayRect.width()) / m_displayed.width();
}

void QtImageCanvas::setScale(double factor)
{
    if (m_displayed.isNull())
        return;
    const int w = roundHalfUp(m_displayed.width() * factor);
    const int h = roundHalfUp(m_displayed.height() * factor);
    m_displayRect = QRect((width() - w) / 2, (height() - h) / 2, w, h);
    updateFits();
    update();
}

void QtImageCanvas::zoomIn()
{
    zoomImage(rect().center(), true);
}

void QtImageCanvas::zoomOut()
{
    zoomImage(rect().center(), false);
}

void QtImageCanvas::fitImage()
{
    if (m_displayed.isNull())
        return;
    QSize size = m_displayed.size();
    // Shrinks only: 1200x600 in a 600x400 widget becomes 600x300 at top 50, while a picture that
    // already fits keeps its own size.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    m_displayRect = QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                          size.height());
    m_fits = true;
    update();
}

void QtImageCanvas::adjustImagePosition()
{
    const int W = width();
    const int H = height();
    QRect r = m_displayRect;
    if (r.width() <= W && r.height() <= H) {
        r.moveTo((W - r.width()) / 2, (H - r.height()) / 2);
        m_displayRect = r;
        m_fits = true;
        return;
    }
    // Each axis is settled alone: centred if it fits, else pulled back to the border it has left.
    // With W 600, width 900 and left -400, right() is 499, so it moves to 599 and left becomes
    // -300.
    m_fits = false;
    if (r.width() <= W)
        r.moveLeft((W - r.width()) / 2);
    else if (r.left() > 0)
        r.moveLeft(0);
    else if (r.right() < W)
        r.moveRight(W - 1);
    if (r.height() <= H)
        r.moveTop((H - r.height()) / 2);
    else if (r.top() > 0)
        r.moveTop(0);
    else if (r.bottom() < H)
        r.moveBottom(H - 1);
    m_displayRect = r;
}

void QtImageCanvas::zoomImage(const QPoint &anchor, bool zoomIn)
{
    const double s = scale();
    if (s <= 0)
        return;
    double f = zoomIn ? kZoomFactor : 1.0 / kZoomFactor;
    if (zoomIn && f * s > kMaxScale)
        f = kMaxScale / s;
    if (!zoomIn && f * s < kMinScale)
        f = kMinScale / s;
    // Scales the rectangle about the widget's origin, then shifts it so that the picture point
    // under the anchor stays put: left 0, width 600, anchor 300 and f 1.1 give width 660 and a
    // shift of -30.
    QRect r(roundHalfUp(m_displayRect.left() * f), roundHalfUp(m_displayRect.top() * f),
            roundHalfUp(m_displayRect.width() * f), roundHalfUp(m_displayRect.height() * f));
    const QPoint scaledAnchor(roundHalfUp(anchor.x() * f), roundHalfUp(anchor.y() * f));
    r.translate(anchor - scaledAnchor);
    m_displayRect = r;
    adjustImagePosition();
    update();
}

void QtImageCanvas::updateFits()
{
    m_fits = m_displayRect.width() <= width() && m_displayRect.height() <= height();
}

void QtImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), m_background);
    if (m_displayed.isNull() || m_displayRect.isEmpty())
        return;
    // Multiplied in 64 bits, as 60000x40000 would overflow an int.
    const qint64 pixels = qint64(m_displayRect.width()) * m_displayRect.height();
    if (pixels > kMaxCachedPixels) {
        // The part in view only, kept until the picture moves or zooms.
        const QRect visible = m_displayRect.intersected(rect());
        if (visible.isEmpty())
            return;
        if (m_partDisplay != m_displayRect || m_partVisible != visible || m_cached.isNull()) {
            const double s = scale();
            const QRectF source((visible.left() - m_displayRect.left()) / s,
                                (visible.top() - m_displayRect.top()) / s, visible.width() / s, visible.height() / s);
            const QRect sourceRect = source.toAlignedRect().intersected(m_displayed.rect());
            m_cached = QPixmap::fromImage(m_displayed.copy(sourceRect).scaled(
                roundHalfUp(sourceRect.width() * s), roundHalfUp(sourceRect.height() * s), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation));
            // The source was widened to whole pixels, so the part may start outside the view: at
            // scale 10 with the display's left at -1234, source 123.4 becomes 123 and the part is
            // drawn from -4.
            m_partAt = QPoint(m_displayRect.left() + roundHalfUp(sourceRect.left() * s),
                              m_displayRect.top() + roundHalfUp(sourceRect.top() * s));
            m_partDisplay = m_displayRect;
            m_partVisible = visible;
        }
        painter.drawPixmap(m_partAt, m_cached);
        return;
    }
    // A cached part must not pass for the whole picture, even if the sizes agree.
    const bool cachedPart = !m_partDisplay.isNull();
    m_partDisplay = QRect();
    if (cachedPart || m_cached.size() != m_displayRect.size()) {
        m_cached = QPixmap::fromImage(
            m_displayed.scaled(m_displayRect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    painter.drawPixmap(m_displayRect, m_cached);
}

void QtImageCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_windowAtPress = window()->pos();
    m_pressPos = event->pos();
    m_screenPressPos = event->globalPos();
    m_rectAtPress = m_displayRect.topLeft();
    m_pressOnPicture = m_displayRect.contains(m_pressPos);
}

void QtImageCanvas::mouseReleaseEvent(QMouseEvent *)
{
    m_pressPos = QPoint();
}

void QtImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_pressPos.isNull())
        return;
    // Measured on the screen, because the window may move under the cursor. The total travel is
    // added to the position at the press, so clamping at a border leaves no drift.
    const QPoint moved = event->globalPos() - m_screenPressPos;
    if (m_fits || !m_pressOnPicture) {
        if (!window()->isFullScreen())
            window()->move(m_windowAtPress + moved);
        return;
    }
    m_displayRect.moveTopLeft(m_rectAtPress + moved);
    adjustImagePosition();
    update();
}

void QtImageCanvas::wheelEvent(QWheelEvent *event)
{
    zoomImage(event->position().toPoint(), event->angleDelta().y() > 0);
}

void QtImageCanvas::resizeEvent(QResizeEvent *)
{
    // Keeps the scale when the widget's size changes; the picture is only centred or clamped
    // again.
    adjustImagePosition();
}
