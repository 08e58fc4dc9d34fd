#pragma once

#include "business/imaging/IOperatingState.h"

class QWidget;

// Mosaic: a press inside the selection starts one mosaic layer, which every
// move with a button held paints on until the release.
class AddMosaicState : public IOperatingState
{
public:
    using IOperatingState::IOperatingState;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override { m_current = nullptr; }
    void mouseMoveEvent(QMouseEvent *event) override;
    void resetCurrent() override { m_current = nullptr; }
    QCursor cursor() override;

private:
    QWidget *m_current = nullptr;
};
