#pragma once

#include "business/context/UIEventType.h"

#include <QString>

class KXEventMessage;
class QDate;
class QWidget;

// The own account as the client shell's data context knows it.
struct ChatOwnUser
{
    int id = 0;      // database id
    int organId = 0; // organisation id
    QString buId;    // business user id
};

// What the chat layer needs of the client shell: the logged-in account's
// data context, the UI event relay and the windows it opens. The shell
// installs its implementation at start-up; until then (and in tests that
// install none) the own user comes from the context service and UI events
// and windows go nowhere.
class IChatShell
{
public:
    enum UIEvent : unsigned {
        ShowSession = UIEventOpenSession,
        UnreadTotal = UIEventUnreadCount,
        NoticesRead = UIEventNoticesRead,
        OpenBusinessPage = UIEventRunToolsScript, // info string: a script for the business web window
        OpenMinePage = UIEventRunMineScript,      // info string: a script for the "mine" page
        OpenTagPage = UIEventTagManagement,
        RefreshFriends = UIEventRefreshFriends,
        AgentUpdated = UIEventServiceOrganChanged,
        RefreshOfflineClients = UIEventRefreshOfflineCustomers,
        ShowOfflineList = UIEventOfflineCustomers,
        PageKeyPressed = UIEventShortcut,
        RecordOperation = UIEventHelp,
        WorkStatusChanged = UIEventWorkStatus,
    };

    virtual ~IChatShell() = default;

    virtual ChatOwnUser myself() const = 0;
    virtual bool isServiceStaff() const = 0;
    // The service's telephone line from the client configuration.
    virtual QString servicePhone() const { return QString(); }
    virtual void setWorkStatus(int state) = 0;
    // May be called from any thread; the shell delivers on the GUI thread.
    virtual void notifyUIEvent(unsigned code, const KXEventMessage &message) = 0;
    virtual QWidget *mainWindow() const = 0; // null before the main window exists
    // Shows the conversation's history window in a page dialog, loading the
    // day; GUI thread.
    virtual void showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title) = 0;
    virtual QWidget *webMainWindow() const { return nullptr; } // the business web window, null until made

    // Not owned; null restores the built-in fallback.
    static void install(IChatShell *shell);
    static IChatShell *current(); // never null
};
