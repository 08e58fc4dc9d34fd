#pragma once

#include "business/imaging/IOperatingState.h"

#include <QPoint>

class QWidget;

// Rectangle, ellipse, arrow and brush: each drag inside the selection makes
// one drawing layer, created on the first move inside it.
class DrawingState : public IOperatingState
{
public:
    using IOperatingState::IOperatingState;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resetCurrent() override { m_current = nullptr; }
    QCursor cursor() override;

private:
    QWidget *m_current = nullptr;
    QPoint m_pressPos;
};
