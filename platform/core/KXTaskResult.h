#pragma once

#include <atomic>

// Owns the result of a background job until its receiver takes it. Shared by
// the job (which stores the result on the pool thread) and the delivery
// (which takes it on the receiver's thread); when the delivery never happens
// (the receiver was destroyed first), the last owner frees the result with
// the deleter.
class KXTaskResult
{
public:
    using Deleter = void (*)(void *);

    explicit KXTaskResult(Deleter deleter);
    ~KXTaskResult();
    KXTaskResult(const KXTaskResult &) = delete;
    KXTaskResult &operator=(const KXTaskResult &) = delete;

    void hold(void *result);
    void *take(); // the caller owns what it gets; null after the first call

private:
    std::atomic<void *> m_result{nullptr};
    Deleter m_deleter;
};
