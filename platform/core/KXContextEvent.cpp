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
    Pending pending;
    pending.kind = Pending::Event;
    pending.type = type;
    pending.message = message;
    enqueue(std::move(pending));
}

void KXContextEvent::printLog(const QString &line)
{
    if (QThread::currentThread() == thread()) {
        emit KXPrintLog(line);
        return;
    }
    Pending pending;
    pending.kind = Pending::Log;
    pending.line = line;
    enqueue(std::move(pending));
}

void KXContextEvent::post(std::function<void()> work)
{
    Pending pending;
    pending.work = std::move(work);
    enqueue(std::move(pending));
}

void KXContextEvent::enqueue(Pending &&pending)
{
    const bool isEvent = pending.kind != Pending::Work;
    std::lock_guard<std::mutex> guard(m_postedMutex);
    const bool extends = isEvent && !m_posted.empty() && m_posted.back().kind != Pending::Work;
    m_posted.push_back(std::move(pending));
    if (extends)
        return;
    if (isEvent && t_burstDepth > 0) {
        ++m_heldWakes;
        for (const QPointer<KXContextEvent> &carrier : t_held) {
            if (carrier == this)
                return;
        }
        t_held.emplace_back(this);
        return;
    }
    wake();
}

void KXContextEvent::wake()
{
    QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void KXContextEvent::releaseHeld()
{
    std::lock_guard<std::mutex> guard(m_postedMutex);
    for (; m_heldWakes > 0; --m_heldWakes)
        wake();
}

void KXContextEvent::emitPending(const Pending &pending)
{
    if (pending.kind == Pending::Log)
        emit KXPrintLog(pending.line);
    else
        emit KXEvent(pending.type, pending.message);
}

void KXContextEvent::runPosted()
{
    // Each call takes the oldest piece: the order of posting and raising
    // holds. After a yield the queued calls find nothing to do until the
    // loop has turned.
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
    Pending pending;
    {
        std::lock_guard<std::mutex> guard(m_postedMutex);
        if (m_posted.empty())
            return false;
        pending = std::move(m_posted.front());
        m_posted.pop_front();
    }
    if (pending.kind == Pending::Work) {
        pending.work();
        return true;
    }
    // A run of events is one piece: those raised while it is emitted join it.
    for (;;) {
        emitPending(pending);
        std::lock_guard<std::mutex> guard(m_postedMutex);
        if (m_posted.empty() || m_posted.front().kind == Pending::Work)
            return true;
        pending = std::move(m_posted.front());
        m_posted.pop_front();
    }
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
