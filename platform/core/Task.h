#pragma once

#include "platform/core/KXSignalPVOID.h"
#include "platform/core/KXStateArgs.h"
#include "platform/core/KXStateChangedSignal.h"
#include "platform/core/StateNotifier.h"

#include <QRunnable>

#include <atomic>
#include <functional>
#include <memory>

// One job for the thread pool. Create it on the thread that should own the
// signal objects and connect to them before starting it; the pool deletes it
// after run() (auto-delete stays on).
//
// The pointer form emits the job's result, null included, through
// m_resultSignal; whoever receives the pointer owns it. The state form passes
// the job a notifier for reports during the run and emits the returned record
// with `completed` set through m_stateSignal. Exactly one report follows the
// job's return. A job must not throw: nothing here catches.
class Task : public QRunnable
{
public:
    explicit Task(std::function<void *()> job);
    explicit Task(std::function<KXStateArgs(StateNotifier *)> job);
    ~Task() override;

    void run() override;
    // Called just before the task goes to the pool: publishes it to the pool
    // thread through an atomic of our own, an ordering the thread sanitizer
    // sees (the pool's hand-over happens inside Qt, which it cannot).
    void publish();

    KXSignalPVOID m_resultSignal;
    KXStateChangedSignal m_stateSignal;

private:
    std::function<void *()> m_job;
    std::function<KXStateArgs(StateNotifier *)> m_stateJob;
    std::unique_ptr<StateNotifier> m_notifier;
    std::atomic<bool> m_published{false};
};
