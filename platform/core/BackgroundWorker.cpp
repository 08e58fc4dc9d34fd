/*
 * Creates the single worker on first use and passes tasks to the global pool, calling publish() on
 * each before a pool thread can run it.
 */
#include "platform/core/BackgroundWorker.h"

#include <QThreadPool>

#include <memory>

namespace {
constexpr int kTaskPriority = 0;
} // namespace

BackgroundWorker *BackgroundWorker::instance()
{
    static const std::unique_ptr<BackgroundWorker> worker(createInstance());
    return worker.get();
}

BackgroundWorker *BackgroundWorker::createInstance()
{
    return new BackgroundWorker;
}

void BackgroundWorker::startTask(Task *task)
{
    task->publish();
    QThreadPool::globalInstance()->start(task, kTaskPriority);
}
