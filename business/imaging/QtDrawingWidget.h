#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <memory>

class ScreenshotContext;

// One shape layer of a capture: rectangle, ellipse, arrow or free-hand
// line, its tool read from the capture's state number and its pen from the
// current palette when it is made. Covers the selection and lets the mouse
// through. A child of the overlay.
class QtDrawingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QtDrawingWidget(ScreenshotContext *context);

    // Points outside the selection are skipped; a shape keeps its first
    // and its latest point.
    virtual void addPoint(const QPoint &point);
    const QList<QPoint> &points() const { return m_points; }
    int tool() const { return m_tool; }

    static void drawArrow(const QPoint &from, const QPoint &tip, int size, QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;

    bool m_freeHand = false;
    QList<QPoint> m_points;
    int m_tool;
    int m_fontSize = 12;
    int m_lineWidth = 3;
    QColor m_color{251, 56, 56};
    std::shared_ptr<QRect> m_selection;
};
