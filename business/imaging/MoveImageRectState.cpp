/*
 * Dragging writes straight into the shared selection rectangle.
 */
#include "business/imaging/MoveImageRectState.h"

#include "business/imaging/ScreenshotContext.h"

#include <QMouseEvent>

void MoveImageRectState::mouseMoveEvent(QMouseEvent *event)
{
    const std::shared_ptr<QRect> selection = m_context->selection();
    if (!(event->buttons() & Qt::LeftButton) || !selection->contains(event->pos()))
        return;
    // Computed from the press, so moves do not accumulate error: origin (100, 50), press (120, 60)
    // and pointer (130, 75) give (110, 65).
    selection->moveTopLeft(m_context->selectionOriginAtPress() + (event->pos() - m_context->pressPos()));
}
