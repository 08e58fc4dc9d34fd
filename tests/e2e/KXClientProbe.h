#pragma once

#include "platform/core/KXEventMessage.h"
#include "tests/e2e/KXLagMonitor.h"

#include <QFile>
#include <QObject>

class QCoreApplication;

// What the end-to-end test reads of a running client, one line each in the
// file KX_PROBE_OUT names (stdout carries the client's log): "event <type>"
// for the login and IM connection events, "message <session> <message id>"
// for every message the context adds, "shown <class> <ms>" for the first
// windows shown, and "main-window" once the main window is shown. The window
// thread is watched from application start until the main window has been up
// for kSettleMs (what it defers to later turns counts too); then come
// "engine-start <start ms> <ms>" (the browser engine's one-time start),
// "stall <ms>", "stall-apart <ms>" (the longest stall apart from the engine's
// start), "gap <start ms> <ms> <ms apart> <ms running>" for the longest
// stalls, and last "ticks <n>".
//
// Threads: made on the GUI thread once the application exists.
class KXClientProbe : public QObject
{
    Q_OBJECT
public:
    explicit KXClientProbe(QCoreApplication *app);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEvent(uint type, const KXEventMessage &event);
    void watchBrowserEngine();
    void reportStalls();
    void print(const QString &line);

    static constexpr int kSettleMs = 3000;
    static constexpr int kGapsReported = 6;
    KXLagMonitor m_monitor;
    KXLagMonitor::Span m_engineStart;
    QFile m_out;
    bool m_mainWindowSeen = false;
    static constexpr int kWindowsReported = 12;
    int m_windowsShown = 0;
};
