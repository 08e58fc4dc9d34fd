#pragma once

#include "business/imaging/IOperatingState.h"

// The area is chosen: a drag inside it moves it; its edges resize it
// through the overlay's resize extender.
class MoveImageRectState : public IOperatingState
{
public:
    using IOperatingState::IOperatingState;

    void mouseMoveEvent(QMouseEvent *event) override;
    QCursor cursor() override { return Qt::SizeAllCursor; }
};
