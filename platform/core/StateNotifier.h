#pragma once

#include "platform/core/KXStateArgs.h"

class Task;

// Handed to a state job so that it can report progress while it runs. Made
// only by the state form of Task, which owns it.
class StateNotifier
{
public:
    explicit StateNotifier(Task *task);

    // Emits a copy of args through the task's state signal, on the calling
    // (pool) thread.
    void notifyState(KXStateArgs args);

private:
    Task *m_task;
};
