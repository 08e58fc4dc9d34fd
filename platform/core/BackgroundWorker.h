#pragma once

#include "platform/core/KXSignalPVOID.h"
#include "platform/core/Task.h"

#include <QObject>

#include <functional>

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
    // delivered once the receiver is destroyed. Call it on the thread that
    // should own the task's signal objects, normally the receiver's.
    template<typename T>
    void startWithSlot(std::function<void *()> job, T *receiver, void (T::*slot)(void *))
    {
        auto *task = new Task(std::move(job));
        QObject::connect(&task->m_resultSignal, &KXSignalPVOID::action, receiver, slot,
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
