/*
 * Turns mouse input into the capture area. A press only starts the hold timer; any move stops it,
 * then either stretches the selection from the press point or looks up the window under the
 * pointer. Release settles the matter: a valid selection wins over a valid window rectangle, and
 * either leads on to the Moving state.
 */
#include "business/imaging/SelectImageRectState.h"

#include "business/imaging/QtScreenshot.h"
#include "business/imaging/ScreenshotContext.h"

#include <QMouseEvent>

SelectImageRectState::SelectImageRectState(ScreenshotContext *context)
    : IOperatingState(context)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHoldMs);
    // The rectangle has negative sides, so isValid() is false: a release after the hold takes no
    // window but looks one up again.
    QObject::connect(&m_timer, &QTimer::timeout, [context] {
        *context->windowRect() = QRect(0, 0, -1, -1);
        context->overlay()->QWidget::update();
    });
}

void SelectImageRectState::mousePressEvent(QMouseEvent *)
{
    m_timer.start();
}

void SelectImageRectState::mouseMoveEvent(QMouseEvent *event)
{
    m_timer.stop();
    const QPoint p = event->pos();
    if (event->buttons() & Qt::LeftButton) {
        // Dragging from (50, 40) to (20, 70) gives QRect(20, 40, 30, 30), so the direction of the
        // drag does not matter.
        const QPoint press = m_context->pressPos();
        *m_context->selection() = QRect(qMin(p.x(), press.x()), qMin(p.y(), press.y()), qAbs(p.x() - press.x()),
                                        qAbs(p.y() - press.y()));
        return;
    }
    *m_context->windowRect() = m_context->windowRectAt(p);
}

void SelectImageRectState::mouseReleaseEvent(QMouseEvent *event)
{
    m_timer.stop();
    if (m_context->selection()->isValid()) {
        m_context->switchState(ScreenshotContext::Moving);
    } else if (m_context->windowRect()->isValid()) {
        *m_context->selection() = *m_context->windowRect();
        m_context->switchState(ScreenshotContext::Moving);
    } else {
        *m_context->windowRect() = m_context->windowRectAt(event->pos());
    }
}
