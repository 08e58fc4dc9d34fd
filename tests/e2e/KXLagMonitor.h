#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QVector>

// Watches how long the thread it lives on stays away from its event loop: a
// timer ticks every intervalMs and the longest gap between two ticks is kept.
// A gap well above the interval is a stall of that thread (a blocking call on
// the window thread, say).
//
// Threads: start(), stop() and the readings on the thread it lives on.
class KXLagMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 10;
    // Gaps at least this long are kept one by one, to be placed afterwards.
    static constexpr int kNotedGapMs = 50;

    // A stretch of time, in ms since start(); for a gap also how much of it
    // the thread spent running (the rest it waited: for the processor on a
    // busy machine, for the X server, for a lock).
    struct Span
    {
        qint64 startMs = 0;
        qint64 endMs = 0;
        qint64 cpuMs = 0;
        qint64 ms() const { return endMs - startMs; }
        // How much of this span lies outside other.
        qint64 msApartFrom(const Span &other) const;
    };

    explicit KXLagMonitor(int intervalMs = kIntervalMs, QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    qint64 longestGapMs() const { return m_longestGapMs; }
    // When the longest gap ended, in ms since start(); and the time now.
    qint64 longestGapEndMs() const { return m_longestGapEndMs; }
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    int ticks() const { return m_ticks; }
    // Every gap of at least kNotedGapMs, in the order they ended.
    const QVector<Span> &notedGaps() const { return m_gaps; }

private:
    void onTick();
    void note(qint64 now); // a gap ending now
    static qint64 threadCpuMs();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTickMs = 0;
    qint64 m_lastTickCpuMs = 0;
    qint64 m_longestGapMs = 0;
    qint64 m_longestGapEndMs = 0;
    int m_ticks = 0;
    QVector<Span> m_gaps;
};
