#pragma once

#include "platform/core/KXEventMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// Carries the platform events and the log lines meant for display. Made
// without a parent, it belongs to the application's thread when there is an
// application. Connections are automatic. raise() and printLog() on this object's thread
// emit at once; from any other thread they are kept in one queue, in the
// order of raising, and this object's thread emits everything queued at its
// next turn of the event loop: a burst of events costs one wake-up of that
// thread, not one per event. Receivers on yet another thread get queued
// copies from there, still in order.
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
    // was posted before. The work travels under a lock of our own, which the
    // thread sanitizer sees (it does not see the one inside Qt's queue). A
    // long run of posted work (a burst of offline notices at connect) yields
    // to the loop after kSliceMs and goes on at its next turn, so painting
    // and input are not held behind all of it.
    void post(std::function<void()> work);
    static constexpr int kSliceMs = 20;

signals:
    void KXEvent(uint type, KXEventMessage message);
    void KXPrintLog(const QString &line);

private slots:
    void runPosted();

private:
    struct Pending
    {
        bool isLog = false;
        uint type = 0;
        KXEventMessage message;
        QString line;
    };

    void enqueue(Pending &&pending);
    void postQueued(); // with m_queueMutex held
    void releaseHeld(); // the end of a burst that held this object's wake-up
    void emitQueued();
    bool runOldestPosted(); // false when nothing was waiting
    void drainPosted();     // at a turn of the loop after a yield

    std::mutex m_queueMutex;
    std::vector<Pending> m_queue;
    bool m_emitPosted = false; // an emitQueued() is on its way to this object's thread
    std::mutex m_postedMutex;
    std::deque<std::function<void()>> m_posted;
    // This object's thread only: the posted work run in this turn of the
    // loop is timed; past the slice the rest waits for the next turn.
    QElapsedTimer m_slice;
    bool m_yielded = false;
};
