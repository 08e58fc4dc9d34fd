#pragma once

#include <QString>

#include <memory>

// The conversation list's lazy loading of session details: each load is
// started from the window thread's loop, one a turn, fetches on the pool and
// applies its answer on the window thread, then reports the session to the
// context as renamed (KXSessionUpdate::Name). A session is never queued
// twice while its load waits or runs, and loads that have not started when
// the queue is cancelled (or destroyed) are dropped; one under way still
// reports its session. GUI thread only.
class SessionDetailQueue
{
public:
    SessionDetailQueue();
    ~SessionDetailQueue();

    void start(const QString &sessionId);
    int queued() const; // started and not yet finished
    void cancel();

    SessionDetailQueue(const SessionDetailQueue &) = delete;
    SessionDetailQueue &operator=(const SessionDetailQueue &) = delete;

private:
    struct Tasks;
    std::shared_ptr<Tasks> m_tasks; // shared with the loads under way
};
