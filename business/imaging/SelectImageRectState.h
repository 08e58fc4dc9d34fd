#pragma once

#include "business/imaging/IOperatingState.h"

#include <QTimer>

// Choosing the area: a drag makes the selection, a click takes the window
// under the pointer; holding a press still for a second drops the window
// highlight.
class SelectImageRectState : public IOperatingState
{
public:
    static constexpr int kHoldMs = 1000;

    explicit SelectImageRectState(ScreenshotContext *context);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    QCursor cursor() override { return Qt::ArrowCursor; }

private:
    QTimer m_timer;
};
