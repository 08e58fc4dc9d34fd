#include "platform/core/KXContextEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <vector>

namespace {

// The raising thread's open bursts, and the objects whose wake-up it holds.
thread_local int t_burstDepth = 0;
thread_local std::vector<QPointer<KXContextEvent>> t_held;

} // namespace

KXContextEvent::Burst::Burst()
{
    ++t_burstDepth;
}

KXContextEvent::Burst::~Burst()
{
    if (--t_burstDepth > 0)
        return;
    std::vector<QPointer<KXContextEvent>> held;
    held.swap(t_held);
    for (const QPointer<KXContextEvent> &carrier : held) {
        if (carrier)
            carrier->releaseHeld();
    }
}

KXContextEvent::KXContextEvent(QObject *parent)
    : QObject(parent)
{
    // Queued events are emitted by this object's thread: that must be one
    // whose event loop runs, whichever thread first made the context.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

bool KXContextEvent::Regist(QObject *receiver, const char *slot)
{
    return connect(this, SIGNAL(KXEvent(uint, KXEventMessage)), receiver, slot);
}

bool KXContextEvent::RegistPlatFormLog(QObject *receiver, const char *slot)
{
    return connect(this, SIGNAL(KXPrintLog(QString)), receiver, slot);
}

void KXContextEvent::raise(uint type, const KXEventMessage &message)
{
    if (QThread::currentThread() == thread()) {
        emit KXEvent(type, message);
        return;
    }
    enqueue(Pending{false, type, message, QString()});
}

void KXContextEvent::printLog(const QString &line)
{
    if (QThread::currentThread() == thread()) {
        emit KXPrintLog(line);
        return;
    }
    enqueue(Pending{true, 0, KXEventMessage(), line});
}

void KXContextEvent::enqueue(Pending &&pending)
{
    std::lock_guard<std::mutex> locker(m_queueMutex);
    m_queue.push_back(std::move(pending));
    if (m_emitPosted)
        return;
    if (t_burstDepth > 0) {
        for (const QPointer<KXContextEvent> &carrier : t_held) {
            if (carrier == this)
                return;
        }
        t_held.emplace_back(this);
        return;
    }
    postQueued();
}

void KXContextEvent::postQueued()
{
    m_emitPosted = true;
    QMetaObject::invokeMethod(this, [this] { emitQueued(); }, Qt::QueuedConnection);
}

void KXContextEvent::releaseHeld()
{
    std::lock_guard<std::mutex> locker(m_queueMutex);
    if (!m_emitPosted && !m_queue.empty())
        postQueued();
}

void KXContextEvent::emitQueued()
{
    std::vector<Pending> queued;
    {
        std::lock_guard<std::mutex> locker(m_queueMutex);
        queued.swap(m_queue);
        m_emitPosted = false;
    }
    for (const Pending &pending : queued) {
        if (pending.isLog)
            emit KXPrintLog(pending.line);
        else
            emit KXEvent(pending.type, pending.message);
    }
}

void KXContextEvent::post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> guard(m_postedMutex);
        m_posted.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void KXContextEvent::runPosted()
{
    // Each call takes the oldest: the order of posting holds. After a yield
    // the queued calls find nothing to do until the loop has turned.
    if (m_yielded)
        return;
    if (!m_slice.isValid()) {
        m_slice.start();
        // Fires once the loop has turned: the next slice starts afresh.
        QTimer::singleShot(0, this, [this] { drainPosted(); });
    }
    if (runOldestPosted() && m_slice.elapsed() >= kSliceMs)
        m_yielded = true;
}

bool KXContextEvent::runOldestPosted()
{
    std::function<void()> work;
    {
        std::lock_guard<std::mutex> guard(m_postedMutex);
        if (m_posted.empty())
            return false;
        work = std::move(m_posted.front());
        m_posted.pop_front();
    }
    work();
    return true;
}

void KXContextEvent::drainPosted()
{
    m_slice.invalidate();
    if (!m_yielded)
        return;
    m_yielded = false;
    m_slice.start();
    QTimer::singleShot(0, this, [this] { drainPosted(); });
    while (runOldestPosted()) {
        if (m_slice.elapsed() >= kSliceMs) {
            m_yielded = true;
            return;
        }
    }
}
