/*
 * Painting reads the shared rectangles afresh each time, so a repaint is enough to follow a
 * changed selection or window.
 */
#include "business/imaging/QtBorderWidget.h"

#include "business/imaging/ScreenshotContext.h"

#include <QPainter>

const QColor &QtBorderWidget::borderColor()
{
    static const QColor color = QColor::fromRgb(255, 62, 239, 255);
    return color;
}

QtBorderWidget::QtBorderWidget(ScreenshotContext *context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtBorderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect selection = *m_context->selection();
    // An empty selection counts as none; the window's frame is then drawn, or nothing if that is
    // invalid too.
    if (!selection.isValid()) {
        const QRect window = *m_context->windowRect();
        if (!window.isValid())
            return;
        painter.setPen(QPen(borderColor(), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(window);
        return;
    }
    painter.setPen(QPen(borderColor(), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(selection);
    // Set only after the frame is drawn, or the whole selection would be filled.
    painter.setBrush(borderColor());
    // Left 10 and width 101 give 10, 60 and 110.
    const int xs[] = {selection.left(), selection.left() + selection.width() / 2, selection.right()};
    const int ys[] = {selection.top(), selection.top() + selection.height() / 2, selection.bottom()};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The middle of the grid is no handle, which leaves eight.
            if (i == 1 && j == 1)
                continue;
            painter.drawRect(QRect(xs[i] - 2, ys[j] - 2, 4, 4));
        }
    }
}
