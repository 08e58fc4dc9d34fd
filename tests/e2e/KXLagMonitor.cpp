#include "tests/e2e/KXLagMonitor.h"

#include <time.h>

KXLagMonitor::KXLagMonitor(int intervalMs, QObject *parent)
    : QObject(parent)
{
    // A precise timer: a coarse one may fire up to 5 % late by design, which
    // would read as lag.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &KXLagMonitor::onTick);
}

void KXLagMonitor::start()
{
    m_longestGapMs = 0;
    m_longestGapEndMs = 0;
    m_ticks = 0;
    m_gaps.clear();
    m_clock.start();
    m_lastTickMs = 0;
    m_lastTickCpuMs = threadCpuMs();
    m_timer.start();
}

void KXLagMonitor::stop()
{
    m_timer.stop();
    // The time since the last tick counts too: a stall may still be running.
    if (m_clock.isValid())
        note(m_clock.elapsed());
}

void KXLagMonitor::onTick()
{
    const qint64 now = m_clock.elapsed();
    note(now);
    m_lastTickMs = now;
    m_lastTickCpuMs = threadCpuMs();
    ++m_ticks;
}

void KXLagMonitor::note(qint64 now)
{
    if (now - m_lastTickMs >= kNotedGapMs)
        m_gaps.append({m_lastTickMs, now, threadCpuMs() - m_lastTickCpuMs});
    if (now - m_lastTickMs > m_longestGapMs) {
        m_longestGapMs = now - m_lastTickMs;
        m_longestGapEndMs = now;
    }
}

qint64 KXLagMonitor::Span::msApartFrom(const Span &other) const
{
    const qint64 overlap = qMin(endMs, other.endMs) - qMax(startMs, other.startMs);
    return ms() - qMax<qint64>(0, overlap);
}

qint64 KXLagMonitor::threadCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}
