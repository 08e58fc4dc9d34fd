#include "platform/core/Task.h"

Task::Task(std::function<void *()> job)
    : m_job(std::move(job))
{
}

Task::Task(std::function<KXStateArgs(StateNotifier *)> job)
    : m_stateJob(std::move(job))
    , m_notifier(std::make_unique<StateNotifier>(this))
{
    // The state record crosses threads in a queued call, which needs the
    // meta type even before the platform facade has registered it.
    qRegisterMetaType<KXStateArgs>("KXStateArgs");
}

Task::~Task() = default;

void Task::publish()
{
    m_published.store(true, std::memory_order_release);
}

void Task::run()
{
    (void)m_published.load(std::memory_order_acquire);
    // An empty job would throw std::bad_function_call on a pool thread and end
    // the process; it is treated as a job that returns nothing.
    if (m_notifier) {
        KXStateArgs args = m_stateJob ? m_stateJob(m_notifier.get()) : KXStateArgs();
        args.completed = true;
        m_notifier->notifyState(args);
        return;
    }
    m_resultSignal.send(m_job ? m_job() : nullptr);
}
