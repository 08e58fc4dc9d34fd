#pragma once

#include "platform/core/KXFileInfo.h"

#include <atomic>

enum TaskType {
    TaskDownload = 0,
    TaskUpload = 1,
};

// 2 is the most urgent; the client queues most transfers with 1.
enum TaskPrior {
    TaskPriorLow = 0,
    TaskPriorNormal = 1,
    TaskPriorHigh = 2,
};

// One transfer of the object-storage service, always shared through
// std::shared_ptr between the queue, the thread running it and callers of
// getTaskItem. state and progress are written by the running transfer and
// may be read from any thread.
struct TaskItem
{
    enum State { Waiting = 0, Running = 1, Done = 3, Failed = 4 };

    TaskItem() = default;
    TaskItem(const KXFileInfo &file, TaskType type, TaskPrior priority)
        : fileInfo(file), taskType(type), prior(priority)
    {
    }

    qint32 taskId = 0;
    KXFileInfo fileInfo;
    TaskType taskType = TaskDownload;
    std::atomic<qint32> state{Waiting};
    TaskPrior prior = TaskPriorLow;
    std::atomic<double> progress{0.0}; // per cent
};
