/*
 * Hands over a result pointer by atomic exchange, so either take() or the destructor gets it,
 * never both.
 */
#include "platform/core/KXTaskResult.h"

KXTaskResult::KXTaskResult(Deleter deleter)
    : m_deleter(deleter)
{
}

KXTaskResult::~KXTaskResult()
{
    if (void *result = m_result.exchange(nullptr))
        m_deleter(result);
}

void KXTaskResult::hold(void *result)
{
    m_result.store(result);
}

void *KXTaskResult::take()
{
    return m_result.exchange(nullptr);
}
