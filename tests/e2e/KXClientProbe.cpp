/*
 * Writes a client's start-up milestones and its window thread's stalls as lines of text. The
 * constructor starts the clock that the times are read from, then hooks up an application-wide
 * event filter, the event receiver and, one turn later, the browser runtime. The main window's
 * first showing arms a timer, and its end stops the clock and prints the stall figures; event
 * lines can still follow them.
 */
#include "tests/e2e/KXClientProbe.h"

#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/TRVStart.h"
#include "platform/core/KXPlatformEvent.h"
#include "support/browser/KXWebEngineRuntime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

KXClientProbe::KXClientProbe(QCoreApplication *app)
    : QObject(app)
{
    // Without the variable the file stays closed and print() drops its lines. Appending keeps what
    // an earlier start of the client wrote to the same file.
    m_out.setFileName(QString::fromLocal8Bit(qgetenv("KX_PROBE_OUT")));
    if (!m_out.fileName().isEmpty())
        m_out.open(QIODevice::WriteOnly | QIODevice::Append);
    // Started before the filter and the connection are in place, since both handlers read its
    // elapsed time.
    m_monitor.start();
    app->installEventFilter(this);
    connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this, &KXClientProbe::onEvent);
    // Start-up installs the browser runtime after this, before a loop runs.
    QTimer::singleShot(0, this, &KXClientProbe::watchBrowserEngine);
}

void KXClientProbe::watchBrowserEngine()
{
    auto *runtime = dynamic_cast<KXWebEngineRuntime *>(KXBrowserRuntime::current());
    if (!runtime)
        return;
    // The signal gives only the duration, so the start is counted back from now: 400 ms reported
    // at 1500 gives the span 1100 to 1500.
    connect(runtime, &KXWebEngineRuntime::sgEngineStarted, this, [this](qint64 tookMs) {
        const qint64 now = m_monitor.elapsedMs();
        m_engineStart = {now - tookMs, now};
    });
}

void KXClientProbe::print(const QString &line)
{
    if (!m_out.isOpen())
        return;
    m_out.write((line + QLatin1Char('\n')).toUtf8());
    // Flushed line by line, so a reader in another process sees a line while the client still
    // runs.
    m_out.flush();
}

bool KXClientProbe::eventFilter(QObject *watched, QEvent *event)
{
    // Which windows came when, to place the longest stall among them.
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && m_windowsShown < kWindowsReported) {
        ++m_windowsShown;
        print(QStringLiteral("shown %1 %2").arg(QString::fromLatin1(watched->metaObject()->className()))
                  .arg(m_monitor.elapsedMs()));
    }
    // The flag lets the first showing count alone: hiding and showing the window again starts no
    // second report.
    if (!m_mainWindowSeen && event->type() == QEvent::Show
        && watched == static_cast<QObject *>(TRV::getMainWindow())) {
        m_mainWindowSeen = true;
        print(QStringLiteral("main-window"));
        print(QStringLiteral("window-at %1").arg(m_monitor.elapsedMs()));
        // What the window does on showing and on the turns after belongs to
        // reaching it.
        QTimer::singleShot(kSettleMs, this, &KXClientProbe::reportStalls);
    }
    return QObject::eventFilter(watched, event);
}

void KXClientProbe::reportStalls()
{
    m_monitor.stop();
    print(QStringLiteral("engine-start %1 %2").arg(m_engineStart.startMs).arg(m_engineStart.ms()));
    print(QStringLiteral("stall %1").arg(m_monitor.longestGapMs()));
    // When it ended, to tell the window's own making from the rest.
    print(QStringLiteral("stall-end %1").arg(m_monitor.longestGapEndMs()));
    QVector<KXLagMonitor::Span> gaps = m_monitor.notedGaps();
    const auto apart = [this](const KXLagMonitor::Span &gap) { return gap.msApartFrom(m_engineStart); };
    // Longest first by the part outside the engine's start, so a long gap the engine caused can
    // fall behind a shorter one it did not. The first entry gives stall-apart, and the loop below
    // prints the head of the list.
    std::sort(gaps.begin(), gaps.end(),
              [&](const KXLagMonitor::Span &a, const KXLagMonitor::Span &b) { return apart(a) > apart(b); });
    // Shorter gaps are not kept one by one; the longest is one of them then.
    print(QStringLiteral("stall-apart %1").arg(gaps.isEmpty() ? m_monitor.longestGapMs() : apart(gaps.first())));
    for (int i = 0; i < qMin(int(gaps.size()), kGapsReported); ++i)
        print(QStringLiteral("gap %1 %2 %3 %4")
                  .arg(gaps.at(i).startMs)
                  .arg(gaps.at(i).ms())
                  .arg(apart(gaps.at(i)))
                  .arg(gaps.at(i).cpuMs));
    print(QStringLiteral("ticks %1").arg(m_monitor.ticks()));
}

void KXClientProbe::onEvent(uint type, const KXEventMessage &event)
{
    switch (type) {
    // The time goes out before the event line, so a reader that waits for the event already has
    // it.
    case KXPlatformEvent::LoginSucceeded:
        print(QStringLiteral("login-at %1").arg(m_monitor.elapsedMs()));
        print(QStringLiteral("event %1").arg(type));
        break;
    case KXPlatformEvent::LoginFailed:
    case KXPlatformEvent::ImConnected:
    case KXPlatformEvent::ImReconnected:
    case KXPlatformEvent::ImDisconnected:
        print(QStringLiteral("event %1").arg(type));
        break;
    case KXPlatformEvent::MessageAdded:
        print(QStringLiteral("message %1 %2").arg(event.getID(), event.getInfoString()));
        break;
    default:
        break;
    }
}
