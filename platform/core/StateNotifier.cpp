/*
 * Forwards state records to a task, which must outlive this object.
 */
#include "platform/core/StateNotifier.h"

#include "platform/core/Task.h"

StateNotifier::StateNotifier(Task *task)
    : m_task(task)
{
}

void StateNotifier::notifyState(KXStateArgs args)
{
    m_task->m_stateSignal.send(args);
}
