#pragma once

#include <QCursor>

class QMouseEvent;
class ScreenshotContext;

// One editing state of the capture overlay: it receives the overlay's
// mouse events while its state number is current and names the cursor
// shown over the selection.
class IOperatingState
{
public:
    explicit IOperatingState(ScreenshotContext *context) : m_context(context) {}
    virtual ~IOperatingState() = default;

    virtual void mousePressEvent(QMouseEvent *) {}
    virtual void mouseReleaseEvent(QMouseEvent *) {}
    virtual void mouseMoveEvent(QMouseEvent *) {}
    virtual void resetCurrent() {}
    virtual void enter() {}
    virtual void leave() {}
    virtual QCursor cursor() = 0;

protected:
    ScreenshotContext *m_context;
};
