/*
 * Answers the chat layer's questions by forwarding them to the data context, the event receiver
 * and the main windows. An instance keeps nothing but the window pointer, so account data is read
 * afresh on each call. The history handler is shared by all instances, being set through a static
 * method.
 */
#include "business/shell/KXChatShell.h"

#include "business/chat/CHistoryRecord.h"
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "platform/core/KXEventMessage.h"

namespace {

KXChatShell::HistoryHandler &historyHandler()
{
    static KXChatShell::HistoryHandler handler;
    return handler;
}

} // namespace

KXChatShell::KXChatShell(QWidget *mainWindow)
    : m_mainWindow(mainWindow)
{
}

ChatOwnUser KXChatShell::myself() const
{
    const UserInfo user = DataContext::getMyself();
    ChatOwnUser own;
    own.id = user.id;
    own.organId = user.organID;
    own.buId = user.buID;
    return own;
}

bool KXChatShell::isServiceStaff() const
{
    return DataContext::isServiceStaff();
}

void KXChatShell::setWorkStatus(int state)
{
    DataContext::updateMyself([state](UserInfo &user) { user.workStatus = state; });
}

void KXChatShell::notifyUIEvent(unsigned code, const KXEventMessage &message)
{
    EventMessageReceiver::instance()->notifyUIEvent(code, message);
}

QWidget *KXChatShell::mainWindow() const
{
    // Null once the window has been destroyed, since m_mainWindow is a QPointer.
    return m_mainWindow;
}

void KXChatShell::showHistoryRecord(const QString &sessionId, const QDate &day, const QString &title)
{
    // An empty handler counts as none, so setHistoryHandler({}) brings back the chat layer's own
    // window.
    if (historyHandler())
        historyHandler()(sessionId, day, title);
    else
        CHistoryRecord::showInDialog(sessionId, day, title);
}

QString KXChatShell::servicePhone() const
{
    return DataContext::getServicePhone();
}

QWidget *KXChatShell::webMainWindow() const
{
    return getWebMainWindow();
}

void KXChatShell::setHistoryHandler(HistoryHandler handler)
{
    historyHandler() = std::move(handler);
}
