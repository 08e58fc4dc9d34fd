/*
 * One layer holds one shape: addPoint() collects points in overlay coordinates and paintEvent()
 * draws them with the tool chosen at construction. The selection is shared with the context, so
 * the layer's geometry follows it, while the points keep their place on the overlay.
 */
#include "business/imaging/QtDrawingWidget.h"

#include "business/imaging/QtPaletteWidget.h"
#include "business/imaging/QtScreenshot.h"
#include "business/imaging/ScreenshotContext.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

QtDrawingWidget::QtDrawingWidget(ScreenshotContext *context)
    : QWidget(context->overlay()), m_tool(context->state()), m_selection(context->selection())
{
    m_freeHand = m_tool == ScreenshotContext::Brush;
    // Width and colour are copied, so later palette changes leave finished layers as they are.
    if (QtPaletteWidget *palette = context->palette()) {
        m_lineWidth = palette->lineWidth();
        m_color = palette->color();
        m_fontSize = palette->fontSize();
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(*m_selection);
}

void QtDrawingWidget::addPoint(const QPoint &point)
{
    if (!m_selection->contains(point))
        return;
    // Tools other than the brush keep two points, the start and the latest: after P0 and P1,
    // adding P2 leaves P0 and P2.
    if (!m_freeHand && m_points.size() > 1)
        m_points.removeLast();
    m_points.append(point);
    update();
}

void QtDrawingWidget::paintEvent(QPaintEvent *)
{
    if (geometry() != *m_selection)
        setGeometry(*m_selection);
    if (m_points.size() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::transparent);
    painter.setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Points become widget coordinates: (130, 80) with the selection at (100, 50) is painted at
    // (30, 30).
    const QPoint offset = geometry().topLeft();
    const QPoint p0 = m_points.at(0) - offset;
    const QPoint p1 = m_points.at(1) - offset;
    // Normalised for any drag direction: from (50, 40) to (10, 70) gives x 10, y 40, width 40,
    // height 30.
    const QRect box(qMin(p0.x(), p1.x()), qMin(p0.y(), p1.y()), qAbs(p1.x() - p0.x()), qAbs(p1.y() - p0.y()));
    switch (m_tool) {
    case ScreenshotContext::Rectangle:
        painter.drawRect(box);
        break;
    case ScreenshotContext::Ellipse:
        painter.drawEllipse(box);
        break;
    case ScreenshotContext::Arrow:
        painter.setBrush(m_color);
        // The arrow is a filled shape, so the line width sets its head size, not its pen: width 2
        // gives a head of 10.
        painter.setPen(QPen(m_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        drawArrow(p0, p1, 5 * m_lineWidth, painter);
        break;
    case ScreenshotContext::Brush:
        for (int i = 0; i + 1 < m_points.size(); ++i)
            painter.drawLine(m_points.at(i) - offset, m_points.at(i + 1) - offset);
        break;
    default:
        break;
    }
}

// Draws two triangles: the head (tip, A, B), as long as its base is wide, and a shaft widening
// from the start point to E and F on that base. From (0, 50) to tip (100, 50) with size 10, A and
// B are (90, 55) and (90, 45), E and F (90, 52) and (90, 48). T cuts fractions towards zero.
void QtDrawingWidget::drawArrow(const QPoint &from, const QPoint &tip, int size, QPainter &painter)
{
    const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double g = size;
    const auto T = [](double value) { return int(value); };
    const QPoint A(tip.x() - T(g * c + g * s / 2), tip.y() + T(g * c / 2 - g * s));
    const QPoint B(tip.x() + T(g * s / 2 - g * c), tip.y() - T(g * s + g * c / 2));
    painter.drawPolygon(QPolygon({tip, A, B}), Qt::OddEvenFill);
    const QPoint E(tip.x() + T(g * s / 3) - T(g * c + g * s / 2), tip.y() + T(g * c / 2 - g * s) - T(g * c / 3));
    const QPoint F(tip.x() + T(g * s / 2 - g * c - T(g * s / 3)), tip.y() + T(g * c / 3) - T(g * s + g * c / 2));
    painter.drawPolygon(QPolygon({from, E, F}), Qt::OddEvenFill);
}
