#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

// Work a window does not show, held back until the window has been painted
// for the first time and then run one step to a turn of the event loop, so
// that the window appears (and answers input) before it and between steps.
// A window that is not painted within maxWaitMs (shown minimised, say) does
// not hold the steps longer. Steps still waiting when this object goes are
// dropped; whatever a step owns goes with it.
//
// Threads: GUI thread.
class KXDeferredSteps : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxWaitMs = 2000;

    explicit KXDeferredSteps(QWidget *window, int maxWaitMs = kMaxWaitMs);

    void add(std::function<void()> step);
    int pending() const { return int(m_steps.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release(); // the window has been painted, or the wait is over
    void runNext();

    QPointer<QWidget> m_window;
    QTimer m_stepTimer;
    QTimer m_waitTimer;
    bool m_released = false;
    std::deque<std::function<void()>> m_steps;
};
