#pragma once

#include "platform/core/KXSignalPVOID.h"
#include "platform/core/KXTaskResult.h"
#include "platform/core/Task.h"

#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>

// Runs jobs on the process-wide thread pool (QThreadPool::globalInstance(),
// priority 0). One object per process, made by the first instance() call and
// deleted at exit.
class BackgroundWorker
{
public:
    static BackgroundWorker *instance();

    // Runs the job; its result goes nowhere (a returned object is not freed).
    void start(std::function<void *()> job);

    // Runs the job and delivers its result pointer, null included, to
    // receiver->*slot on the receiver's thread (a queued call when the receiver
    // lives on another thread). The slot owns the pointer. Nothing is
    // delivered once the receiver is destroyed; an untyped result is then
    // lost, so prefer a job that returns its typed pointer (below). Call it
    // on the thread that should own the task's signal objects, normally the
    // receiver's.
    template<typename T>
    void startWithSlot(std::function<void *()> job, T *receiver, void (T::*slot)(void *))
    {
        auto *task = new Task(std::move(job));
        QObject::connect(&task->m_resultSignal, &KXSignalPVOID::action, receiver, slot,
                         Qt::AutoConnection);
        startTask(task);
    }

    // The same for a job that returns a typed pointer (an ApiResponse<T>*,
    // say): when the receiver is destroyed before the result reaches it, the
    // result is deleted through its own type instead of being lost.
    template<typename Job, typename T, typename Result = std::invoke_result_t<Job &>,
             std::enable_if_t<std::is_pointer_v<Result> && !std::is_void_v<std::remove_pointer_t<Result>>,
                              int> = 0>
    void startWithSlot(Job job, T *receiver, void (T::*slot)(void *))
    {
        auto result = std::make_shared<KXTaskResult>(
                [](void *pointer) { delete static_cast<Result>(pointer); });
        auto *task = new Task(std::function<void *()>([job = std::move(job), result]() mutable -> void * {
            result->hold(job());
            return nullptr;
        }));
        // The functor shares the result: a queued call that is dropped with
        // its receiver drops the last owner, which frees an untaken result.
        QObject::connect(
                &task->m_resultSignal, &KXSignalPVOID::action, receiver,
                [receiver, slot, result](void *) { (receiver->*slot)(result->take()); }, Qt::AutoConnection);
        startTask(task);
    }

    // The typed form: the job returns its result as R* or std::unique_ptr<R>
    // and receiver->*slot takes it as the owner, on the receiver's thread,
    // with no cast and no delete in the slot. A result whose receiver is
    // gone first is freed through its own type. The member is called through
    // a functor: declare it as a plain member, not under slots (moc cannot
    // copy a unique_ptr).
    template<typename Job, typename T, typename R>
    void startWithSlot(Job job, T *receiver, void (T::*slot)(std::unique_ptr<R>))
    {
        auto result = std::make_shared<KXTaskResult>([](void *pointer) { delete static_cast<R *>(pointer); });
        auto *task = new Task(std::function<void *()>([job = std::move(job), result]() mutable -> void * {
            R *value = nullptr;
            if constexpr (std::is_pointer_v<std::invoke_result_t<Job &>>)
                value = job();
            else
                value = job().release();
            result->hold(value);
            return nullptr;
        }));
        QObject::connect(
                &task->m_resultSignal, &KXSignalPVOID::action, receiver,
                [receiver, slot, result](void *) {
                    (receiver->*slot)(std::unique_ptr<R>(static_cast<R *>(result->take())));
                },
                Qt::AutoConnection);
        startTask(task);
    }

    BackgroundWorker(const BackgroundWorker &) = delete;
    BackgroundWorker &operator=(const BackgroundWorker &) = delete;

private:
    BackgroundWorker() = default;
    static BackgroundWorker *createInstance();
    void startTask(Task *task);
};
