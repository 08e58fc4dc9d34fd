/*
 * The press only records its position; the first move creates the layer, so a plain click leaves
 * none.
 */
#include "business/imaging/DrawingState.h"

#include "business/imaging/QtCaptureCursors.h"
#include "business/imaging/QtDrawingWidget.h"
#include "business/imaging/ScreenshotContext.h"

#include <QMouseEvent>

void DrawingState::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
}

void DrawingState::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || !m_context->selection()->contains(event->pos()))
        return;
    auto *layer = static_cast<QtDrawingWidget *>(m_current);
    if (!layer) {
        layer = new QtDrawingWidget(m_context);
        m_current = layer;
        m_context->layers()->append(layer);
        // The shape starts where the button went down, not at the first move. addPoint() refuses a
        // press outside the selection, and the shape then starts at that move.
        layer->addPoint(m_pressPos);
        layer->show();
    }
    layer->addPoint(event->pos());
}

void DrawingState::mouseReleaseEvent(QMouseEvent *)
{
    m_current = nullptr;
}

QCursor DrawingState::cursor()
{
    return QtCaptureCursors::crossCursor();
}
