#pragma once

#include "business/services/PushMessage.h"
#include "platform/core/ApiResponseHeader.h"
#include "platform/core/KXEventMessage.h"

#include <QObject>

class ApiService;
class CTRVMainWindow;
class EventMessageReceiver;
class IContextService;
class PushMessageReceiver;

// Routes what reaches the logged-in client from outside the main window to
// the window and its pages: the platform's events and the pages' UI events
// (from the event receiver), every API reply header (a "300" restarts the
// program, other codes with a message are shown), and push notices (they
// flash the window). The window makes one for its lifetime and hands in
// what it routes to; the router keeps no state of its own beyond the
// process-wide once-only remote-login restart.
//
// GUI thread only; reply headers that are emitted on pool threads arrive
// queued.
class MainWindowEventRouter : public QObject
{
    Q_OBJECT
public:
    // Neither is owned; both outlive the router.
    MainWindowEventRouter(CTRVMainWindow *window, IContextService *context, QObject *parent = nullptr);

    // Connects the sources. The window calls the first when it is made and
    // the second when it is set up, so its listeners come in that order.
    void followEvents(EventMessageReceiver *events);
    void followReplies(ApiService *api, PushMessageReceiver *push);

    // A "300" reply restarts the program once per process; tests reset it.
    static void allowRemoteLoginRestart();

public slots:
    void onNotifyUIEvent(uint type, KXEventMessage msg);
    void onAppRemoteLogin(ApiResponseHeader header);
    void on_pushMessage(PushMessage msg);

private:
    void onMessageAdded(const KXEventMessage &msg);
    void showOfflineCustomers();

    CTRVMainWindow *m_window;
    IContextService *m_context;
};
