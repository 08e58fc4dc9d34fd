/*
 * Connects three sources to the main window and turns what they send into window calls. Events run
 * through one switch on the type number, with their details read from the message's option number
 * and info text. Reply headers are sorted by return code: a restart, silence, a developer's dialog
 * or a plain box. The restart path hands the new argument list to the window's parts and then ends
 * the event loop, so no reply is processed past that point in the same call.
 */
#include "business/shell/MainWindowEventRouter.h"

#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/hubs/PushMessageReceiver.h"
#include "business/shell/CDebugMsgDlg.h"
#include "business/shell/CTRVMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "support/browser/KXScript.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QCoreApplication>

namespace MainWindowEventRouterLocal {

// The first "300" reply restarts the program; the ones after it are late
// answers of the same session.
bool g_remoteLoginRestartAllowed = true;

const QString kRemoteLoginCode = QStringLiteral("300");

// Codes the user never sees: success, codes the pages report themselves, and
// one the client answers by itself.
bool isSilentCode(const QString &code)
{
    // Three codes must match whole, two families match by prefix: "OMB-17" is silent, while
    // "SYS-213" with a message is shown.
    return code == QStringLiteral("200") || code.startsWith(QStringLiteral("OMB-"))
            || code.startsWith(QStringLiteral("OGS-")) || code == QStringLiteral("SYS-212")
            || code == QStringLiteral("1001");
}

// Text that is not a decimal number reads as 0, so a malformed event sets the unread count to 0
// and gives logout false as its first argument.
int infoNumber(const KXEventMessage &msg)
{
    return msg.getInfoString().toInt();
}

} // namespace MainWindowEventRouterLocal

MainWindowEventRouter::MainWindowEventRouter(CTRVMainWindow *window, IContextService *context, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_context(context)
{
}

void MainWindowEventRouter::followEvents(EventMessageReceiver *events)
{
    connect(events, &EventMessageReceiver::eventReceived, this, &MainWindowEventRouter::onNotifyUIEvent);
}

void MainWindowEventRouter::followReplies(ApiService *api, PushMessageReceiver *push)
{
    // A queued signal can only deliver argument types the meta-object system knows, so the header
    // type is registered before the connection is made.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    connect(api, &ApiService::setReturnMessage, this, &MainWindowEventRouter::onAppRemoteLogin);
    connect(push, &PushMessageReceiver::messageReceived, this, &MainWindowEventRouter::on_pushMessage);
}

// While the flag is down, a "300" reply returns without a box or a restart; this raises it again.
void MainWindowEventRouter::allowRemoteLoginRestart()
{
    MainWindowEventRouterLocal::g_remoteLoginRestartAllowed = true;
}

void MainWindowEventRouter::onNotifyUIEvent(uint type, KXEventMessage msg)
{
    using MainWindowEventRouterLocal::infoNumber;
    CTRVMainWindow *window = m_window;
    // Read afresh for each event, so a change of organisation counts from the next one. Only the
    // tag and offline-customer cases use it; the friend cases go by whether the menu button
    // exists.
    const bool firstKind = DataContext::organType() == TRV_ORGANIZE_SCOPE_FIRST;
    switch (type) {
    case KXPlatformEvent::LoginSucceeded:
    case KXPlatformEvent::ImConnected:
    case KXPlatformEvent::ImReconnected:
    case KXPlatformEvent::ImDisconnected:
    case UIEventWorkStatus:
        // These five events carry no status of their own into the call: the window works out what
        // to show by itself.
        window->updateWorkStatus();
        break;
    case KXPlatformEvent::ImLoggedInElsewhere:
        // The notice comes before the logout, so that the user is told the reason first.
        CKXMessageBox::information(window, QStringLiteral("提示"), QStringLiteral("您的账号在其他电脑上登录，您将退出系统！"),
                                   CKXMessageBox::Ok, CKXMessageBox::Ok, false);
        window->logout(false, false);
        break;
    case KXPlatformEvent::MessageAdded:
        onMessageAdded(msg);
        break;
    case UIEventOpenSession:
        window->setRestoreWindow();
        window->raise();
        window->jumpToPage(QStringLiteral("mmMsg"));
        break;
    case UIEventActivateMain:
        window->activateWindow();
        break;
    case UIEventUnreadCount:
        window->setUnreadMsgCount(infoNumber(msg));
        break;
    case UIEventRunToolsScript:
        // The tools window is brought up before the script, which runs in that window's page.
        window->showWebBusinessWnd();
        window->runInToolsPage(msg.getInfoString());
        break;
    case UIEventRunMineScript:
        window->activateWindow();
        window->jumpToPage(QStringLiteral("mmMine"));
        window->runInMinePage(msg.getInfoString());
        break;
    case UIEventNewFriends:
    case UIEventFriendRequests:
        // Whoever has the contacts page is shown its new friends, and for a
        // friend request the requests waiting; the menus leave the page out
        // of some first-kind organisations, and they see nothing.
        if (!window->menuButton(QStringLiteral("mmFriends")))
            break;
        // Both events open the same page and differ only in the part shown. Entry 1 is the new
        // friends, and entry 2 is used for tag management below.
        if (type == UIEventFriendRequests)
            window->openFriendRequests();
        else
            window->openContactsEntry(1);
        break;
    case UIEventTagManagement:
        if (!firstKind)
            window->openContactsEntry(2);
        break;
    case UIEventOfflineCustomers:
        if (!firstKind)
            showOfflineCustomers();
        break;
    case UIEventShortcut:
        // The option number holds the modifiers and the text the key code: option 1 with text "89"
        // becomes (1, 89), the Alt+Y pair of MainWindowShortcuts.
        window->ShotcutAction(msg.getOptionEnum(), uint(infoNumber(msg)));
        break;
    case UIEventLogout:
        // The text decides the first argument: "1" gives true, while "0" or an empty text gives
        // false.
        window->logout(infoNumber(msg) != 0, false);
        break;
    case UIEventHelp:
        window->RecordUserOperator(int(msg.getOptionEnum()), msg.getInfoString());
        break;
    case UIEventMinePersonage:
        // The page is selected first, then its script opens the personal entry of its menu.
        window->jumpToPage(QStringLiteral("mmMine"));
        window->runInMinePage(
                KXScript::call(QStringLiteral("window.jsBundle.openMineMenu"), {QStringLiteral("mine_personage")}));
        break;
    case UIEventJumpToUpdate:
        window->jumpToUpdate();
        break;
    case UIEventDocumentPage:
        window->jumpToDocumentPage(infoNumber(msg));
        break;
    case UIEventIntegral:
        window->jumpToIntegral(true);
        break;
    // Other types travel on the same signal, such as the LoginFailed that StartupLogin waits for,
    // and are passed over here.
    default:
        break;
    }
}

void MainWindowEventRouter::onMessageAdded(const KXEventMessage &msg)
{
    // Another user's shown message draws the eye to the window.
    const QString sessionId = msg.getID();
    // The event brings only the two ids, the session's as its id and the message's as its text;
    // the message itself is looked up below.
    const QString messageId = msg.getInfoString();
    if (sessionId.isEmpty() || messageId.isEmpty())
        return;
    // Either lookup may give null. Without a message nothing flashes; without an own user the
    // sender cannot be compared, so a shown message flashes the window whoever sent it.
    KXMessage *message = m_context->GetKXMessage(sessionId, messageId);
    KXUser *self = m_context->GetMySelf();
    if (message && message->getIsShow() && (!self || message->getSenderId() != self->getID()))
        m_window->on_startflushWindow();
}

void MainWindowEventRouter::showOfflineCustomers()
{
    // The window comes forward even when the menu has no contacts button; only the page change
    // depends on it.
    m_window->activateWindow();
    if (QIconMenuButton *button = m_window->menuButton(QStringLiteral("mmFriends"))) {
        // The page is opened without a click, so the button's checked and selected states are set
        // by hand before the menu change, and the buttons are refreshed after it.
        button->setChecked(true);
        button->setSelectState(true);
        m_window->onMenuChange(QStringLiteral("mmFriends"), {{QStringLiteral("showOffline"), 1}});
        m_window->updateMenuButtonState();
    }
}

void MainWindowEventRouter::onAppRemoteLogin(ApiResponseHeader header)
{
    namespace local = MainWindowEventRouterLocal;
    const QString code = header.getReturnCode();
    const QString message = header.getReturnMsg();
    // Tested before the empty-message check below, so a "300" restarts the program even if it
    // brings no text.
    if (code == local::kRemoteLoginCode) {
        if (!local::g_remoteLoginRestartAllowed)
            return;
        // Lowered before the box is shown: while the box waits for its answer, queued replies can
        // still be delivered, and a second "300" would otherwise open another box and restart
        // again.
        local::g_remoteLoginRestartAllowed = false;
        CKXMessageBox::warning(m_window, QStringLiteral("警告"), message, CKXMessageBox::Ok, CKXMessageBox::Ok, false);
        // The new instance logs in afresh: no access token or hand-over is
        // carried over. It starts once this one has released its login, else
        // its automatic login finds the account still logged in here.
        QStringList arguments;
        for (const QString &argument : QCoreApplication::arguments()) {
            // Only the prefix is tested: "restart|abc" is dropped, while "skip_update" stays.
            if (!argument.startsWith(QStringLiteral("restart")))
                arguments.append(argument);
        }
        // The arguments are set before the loop is told to end, so that they are in place when the
        // program leaves it.
        KXMainWindowParts::current()->setRestartArguments(arguments);
        KXMainWindowParts::current()->exitEventLoop(0);
        return;
    }
    if (local::isSilentCode(code) || message.isEmpty())
        return;
    // A developer sees every failed exchange, also one whose action tells the
    // user itself; the user's box stays the action's.
    if (!KXConfiger::instance()->getClientType().isEmpty() && !header.getErrorMsg().isEmpty()) {
        KXModalDialog<CDebugMsgDlg> dialog(
                new CDebugMsgDlg(header.getUrl(), header.getPost(), header.getResp(), m_window));
        dialog.exec();
    } else if (!header.isToldByAction()) {
        // A developer's client also gets here when the header has no error text, since the debug
        // dialog needs both.
        CKXMessageBox::information(m_window, QStringLiteral("提示"), QStringLiteral("%1").arg(message),
                                   CKXMessageBox::Ok, CKXMessageBox::Ok, false);
    }
}

void MainWindowEventRouter::on_pushMessage(PushMessage msg)
{
    constexpr int kSilentNoticeType = 400;
    // Every other type flashes the window, 0 included.
    if (msg.noticeType != kSilentNoticeType)
        m_window->on_startflushWindow();
}
