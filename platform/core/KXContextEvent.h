#pragma once

#include "platform/core/KXEventMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>

// Carries the platform events and the log lines meant for display. Made
// without a parent, it belongs to the application's thread when there is an
// application. Connections are automatic. raise() and printLog() on this
// object's thread emit at once; from any other thread they join the one
// queue that posted work travels in, so an event follows every change posted
// before it, and this object's thread emits it at a turn of its loop: a run
// of events raised one after another costs one wake-up of that thread, not
// one per event. Receivers on yet another thread get queued copies from
// there, still in order.
class KXContextEvent : public QObject
{
    Q_OBJECT
public:
    explicit KXContextEvent(QObject *parent = nullptr);

    // Alive on a thread that raises a burst of events for this object's
    // thread: what that thread raises meanwhile is queued as usual, but this
    // object's thread is woken only once the outermost burst ends, for all of
    // it at once. Order and content stay as they are; only the wake-ups
    // (one per event when the receiver keeps up) are saved.
    class Burst
    {
    public:
        Burst();
        ~Burst();
        Burst(const Burst &) = delete;
        Burst &operator=(const Burst &) = delete;
    };

    // Each call adds one more connection; nothing is de-duplicated.
    bool Regist(QObject *receiver, const char *slot);
    bool RegistPlatFormLog(QObject *receiver, const char *slot);

    // Any thread. The payload is emitted as it is: a caller that changes its
    // own copy afterwards must hand over a copy of its own.
    void raise(uint type, const KXEventMessage &message);
    void printLog(const QString &line);

    // Runs work on this object's thread at its loop's next turn, after what
    // was posted or raised before. The work travels under a lock of our own,
    // which the thread sanitizer sees (it does not see the one inside Qt's
    // queue). A long run of posted work (a burst of offline notices at
    // connect) yields to the loop after kSliceMs and goes on, events behind
    // it included, at its next turn, so painting and input are not held
    // behind all of it.
    void post(std::function<void()> work);
    static constexpr int kSliceMs = 20;

signals:
    void KXEvent(uint type, KXEventMessage message);
    void KXPrintLog(const QString &line);

private slots:
    void runPosted();

private:
    // Work, an event or a log line, in the one order of posting and raising.
    struct Pending
    {
        enum Kind { Work, Event, Log } kind = Work;
        std::function<void()> work;
        uint type = 0;
        KXEventMessage message;
        QString line;
    };

    void enqueue(Pending &&pending);
    void wake(); // with m_postedMutex held
    void releaseHeld(); // the end of a burst that held this object's wake-up
    // Runs the oldest work item, or emits the run of events and log lines at
    // the head of the queue; false when nothing was waiting.
    bool runOldestPosted();
    void drainPosted(); // at a turn of the loop after a yield
    void emitPending(const Pending &pending);

    std::mutex m_postedMutex;
    std::deque<Pending> m_posted;
    // Each wake-up runs one piece of the queue (a work item, or a run of
    // events and log lines): a piece that does not extend the last one asks
    // for a wake-up of its own, or, raised in a burst, one held until the
    // burst ends.
    int m_heldWakes = 0;
    // This object's thread only: the posted work run in this turn of the
    // loop is timed; past the slice the rest waits for the next turn.
    QElapsedTimer m_slice;
    bool m_yielded = false;
};
