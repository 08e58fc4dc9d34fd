#pragma once

#include "platform/core/KXEventMessage.h"
#include "tests/e2e/KXLagMonitor.h"

#include <QFile>
#include <QObject>

class QCoreApplication;

// What the end-to-end test reads of a running client, one line each in the
// file KX_PROBE_OUT names (stdout carries the client's log): "event <type>" for the login and IM connection events, "message
// <session> <message id>" for every message the context adds, and, once the
// main window is shown, "main-window" followed by "stall <ms>" and "ticks <n>":
// the longest stall of the window thread from application start until then.
// Once the IM account is connected it enters the room KX_PROBE_ROOM names,
// standing in for the conversation list, which enters a user's rooms.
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
    void reportMainWindow();
    void print(const QString &line);

    KXLagMonitor m_monitor;
    QFile m_out;
    bool m_mainWindowSeen = false;
    static constexpr int kWindowsReported = 12;
    int m_windowsShown = 0;
};
