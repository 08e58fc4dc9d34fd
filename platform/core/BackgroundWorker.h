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

    // Runs the job on the pool for its effect alone: nobody receives what it
    // returns. A job may return nothing, a value, R * or std::unique_ptr<R>;
    // a returned object is freed through its own type on the pool thread. A
    // bare void * cannot be freed and is refused at compile time.
    template<typename Job>
    void start(Job job)
    {
        using Returned = std::invoke_result_t<Job &>;
        static_assert(!std::is_same_v<std::decay_t<Returned>, void *>,
                      "a void * result cannot be freed: return the typed pointer");
        startTask(new Task(std::function<void *()>([job = std::move(job)]() mutable -> void * {
            if constexpr (std::is_pointer_v<Returned>)
                delete job();
            else
                job(); // a returned value, a std::unique_ptr among them, ends here
            return nullptr;
        })));
    }

    // Runs the job on the pool and hands its result to receiver->*slot on
    // the receiver's thread (a queued call when the receiver lives on
    // another thread), as the owner: the job returns R * or
    // std::unique_ptr<R> (null included) and the member takes a
    // std::unique_ptr<R>, with no cast and no delete in it. Nothing is
    // delivered once the receiver is destroyed; the result is then freed
    // through the job's own type. The member is called through a functor:
    // declare it as a plain member, not under slots (moc cannot copy a
    // unique_ptr). Call it on the thread that should own the task's signal
    // objects, normally the receiver's.
    template<typename Job, typename T, typename R>
    void startWithSlot(Job job, T *receiver, void (T::*slot)(std::unique_ptr<R>))
    {
        using Made = typename JobResult<std::invoke_result_t<Job &>>::type;
        static_assert(std::is_convertible_v<Made *, R *>, "the job's result must be an R");
        static_assert(std::is_same_v<Made, R> || std::has_virtual_destructor_v<R>,
                      "the slot would free a derived result through a base without a virtual destructor");
        auto result = std::make_shared<KXTaskResult>([](void *pointer) { delete static_cast<Made *>(pointer); });
        auto *task = new Task(std::function<void *()>([job = std::move(job), result]() mutable -> void * {
            Made *value = nullptr;
            if constexpr (std::is_pointer_v<std::invoke_result_t<Job &>>)
                value = job();
            else
                value = job().release();
            result->hold(value);
            return nullptr;
        }));
        // The functor shares the result: a queued call that is dropped with
        // its receiver drops the last owner, which frees an untaken result.
        QObject::connect(
                &task->m_resultSignal, &KXSignalPVOID::action, receiver,
                [receiver, slot, result](void *) {
                    (receiver->*slot)(std::unique_ptr<R>(static_cast<Made *>(result->take())));
                },
                Qt::AutoConnection);
        startTask(task);
    }

    BackgroundWorker(const BackgroundWorker &) = delete;
    BackgroundWorker &operator=(const BackgroundWorker &) = delete;

private:
    template<typename Result>
    struct JobResult
    {
        using type = std::remove_pointer_t<Result>;
    };
    template<typename T, typename D>
    struct JobResult<std::unique_ptr<T, D>>
    {
        using type = T;
    };

    BackgroundWorker() = default;
    static BackgroundWorker *createInstance();
    void startTask(Task *task);
};
