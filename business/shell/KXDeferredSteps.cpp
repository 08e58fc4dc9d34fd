#include "business/shell/KXDeferredSteps.h"

#include <QEvent>
#include <QWidget>

KXDeferredSteps::KXDeferredSteps(QWidget *window, int maxWaitMs)
    : m_window(window)
{
    // A zero timer, not posted calls: calls posted together are all
    // delivered in one turn of the loop.
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &KXDeferredSteps::runNext);
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setInterval(maxWaitMs);
    connect(&m_waitTimer, &QTimer::timeout, this, &KXDeferredSteps::release);
    if (window)
        window->installEventFilter(this);
    else
        m_released = true;
}

void KXDeferredSteps::add(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    if (m_released)
        m_stepTimer.start();
    else if (!m_waitTimer.isActive())
        m_waitTimer.start();
}

bool KXDeferredSteps::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint is over once the event has been delivered; the steps
    // start on a later turn.
    if (watched == m_window && event->type() == QEvent::Paint && !m_released)
        QTimer::singleShot(0, this, &KXDeferredSteps::release);
    return QObject::eventFilter(watched, event);
}

void KXDeferredSteps::release()
{
    if (m_released)
        return;
    m_released = true;
    m_waitTimer.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    if (!m_steps.empty())
        m_stepTimer.start();
}

void KXDeferredSteps::runNext()
{
    if (m_steps.empty()) {
        m_stepTimer.stop();
        return;
    }
    const std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    if (m_steps.empty())
        m_stepTimer.stop();
    step();
}
