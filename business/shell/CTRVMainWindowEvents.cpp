/*
 * Turns what reaches the main window from outside into window actions. One dispatcher switches on
 * the event type, reads its arguments from the message's ID, info string and option number, and
 * hands the work to page jumps, page scripts, message boxes or logout. API reply headers are
 * sorted by return code into a restart, silence or a dialog. Incoming messages and push notices
 * start a flash that a timer ends after a few seconds. A process-wide flag lets one remote-login
 * reply through until it is set again.
 */
#include "business/shell/CTRVMainWindow.h"

#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/shell/CDebugMsgDlg.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/context/UIEventType.h"
#include "business/widgets/QIconMenuButton.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXSession.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "business/shell/KXMainWindowParts.h"
#include "support/browser/KXScript.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXModalDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

namespace {

// The first "300" reply restarts the program; the ones after it are late
// answers of the same session.
bool g_remoteLoginRestartAllowed = true;

const QString kRemoteLoginCode = QStringLiteral("300");

// Codes the user never sees: success, codes the pages report themselves, and
// one the client answers by itself.
bool isSilentCode(const QString &code)
{
    return code == QStringLiteral("200") || code.startsWith(QStringLiteral("OMB-"))
            || code.startsWith(QStringLiteral("OGS-")) || code == QStringLiteral("SYS-212")
            || code == QStringLiteral("1001");
}

// Numbers travel as decimal text in the info string. Empty, non-numeric or overflowing text gives
// 0, so an unread count without a number becomes 0 and a logout event without one skips the server
// call.
int infoNumber(const KXEventMessage &msg)
{
    return msg.getInfoString().toInt();
}

} // namespace

// The flag outlives any single window, so after the first "300" reply later ones stay ignored
// until this is called.
void CTRVMainWindow::allowRemoteLoginRestart()
{
    g_remoteLoginRestartAllowed = true;
}

// Each event type uses the message fields in its own way, so a new case has to agree with its
// sender on them. Types without a case are ignored.
void CTRVMainWindow::onNotifyUIEvent(uint type, KXEventMessage msg)
{
    const bool firstKind = DataContext::organType() == TRV_ORGANIZE_SCOPE_FIRST;
    switch (type) {
    case KXPlatformEvent::LoginSucceeded:
    case KXPlatformEvent::ImConnected:
    case KXPlatformEvent::ImReconnected:
    case KXPlatformEvent::ImDisconnected:
    case UIEventWorkStatus:
        updateWorkStatus();
        break;
    // The box comes first so the user can read the reason before the event loop ends. Both
    // arguments are false: no logout call is sent to the server, and the program starts again at
    // the login dialog instead of reusing the token.
    case KXPlatformEvent::ImLoggedInElsewhere:
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("您的账号在其他电脑上登录，您将退出系统！"),
                                   CKXMessageBox::Ok, CKXMessageBox::Ok, false);
        logout(false, false);
        break;
    case KXPlatformEvent::MessageAdded: {
        const QString sessionId = msg.getID();
        const QString messageId = msg.getInfoString();
        // Both keys are needed to look the message up; an event lacking either one is dropped.
        if (sessionId.isEmpty() || messageId.isEmpty())
            break;
        IContextService *context = contextService();
        KXMessage *message = context->GetKXMessage(sessionId, messageId);
        KXUser *self = context->GetMySelf();
        // Hidden messages and the user's own do not flash the window. When the own user is not
        // known, the sender cannot be compared and a visible message still flashes.
        if (message && message->getIsShow() && (!self || message->getSenderId() != self->getID()))
            on_startflushWindow();
        break;
    }
    case UIEventOpenSession:
        setRestoreWindow();
        raise();
        jumpToPage(QStringLiteral("mmMsg"));
        break;
    case UIEventActivateMain:
        activateWindow();
        break;
    case UIEventUnreadCount:
        setUnreadMsgCount(infoNumber(msg));
        break;
    // The tools window is brought up before the script is passed on, since the script is meant for
    // the page inside it.
    case UIEventRunToolsScript:
        showWebBusinessWnd();
        runInToolsPage(msg.getInfoString());
        break;
    case UIEventRunMineScript:
        activateWindow();
        jumpToPage(QStringLiteral("mmMine"));
        runInMinePage(msg.getInfoString());
        break;
    case UIEventNewFriends:
    case UIEventFriendRequests:
        // Whoever has the contacts page is shown its new friends; the menus
        // leave it out of some first-kind organisations, and they see nothing.
        if (menuButton(QStringLiteral("mmFriends")))
            openContactsEntry(1);
        break;
    case UIEventTagManagement:
        // First-kind organisations get no reaction here, whether or not they have a contacts
        // button, unlike the new-friend events above, which test for the button itself.
        if (!firstKind)
            openContactsEntry(2);
        break;
    case UIEventOfflineCustomers:
        if (firstKind)
            break;
        activateWindow();
        if (QIconMenuButton *button = menuButton(QStringLiteral("mmFriends"))) {
            // The menu change is called directly because jumpToPage takes a key and no parameters,
            // and showOffline has to go along. The button is therefore checked and marked selected
            // by hand first, and the menu's look is refreshed afterwards.
            button->setChecked(true);
            button->setSelectState(true);
            onMenuChange(QStringLiteral("mmFriends"), {{QStringLiteral("showOffline"), 1}});
            updateMenuButtonState();
        }
        break;
    case UIEventShortcut:
        // The option number carries the modifier bits and the info string the key code in decimal,
        // so "89" stands for the Y key.
        ShotcutAction(msg.getOptionEnum(), uint(infoNumber(msg)));
        break;
    case UIEventLogout:
        logout(infoNumber(msg) != 0, false);
        break;
    case UIEventHelp:
        RecordUserOperator(int(msg.getOptionEnum()), msg.getInfoString());
        break;
    case UIEventMinePersonage:
        jumpToPage(QStringLiteral("mmMine"));
        runInMinePage(KXScript::call(QStringLiteral("window.jsBundle.openMineMenu"), {QStringLiteral("mine_personage")}));
        break;
    case UIEventJumpToUpdate:
        jumpToUpdate();
        break;
    case UIEventDocumentPage:
        jumpToDocumentPage(infoNumber(msg));
        break;
    case UIEventIntegral:
        jumpToIntegral(true);
        break;
    default:
        break;
    }
}

// Jumping comes before the pointer test because the contacts page is made on first use. If there
// is still no page afterwards, the entry is skipped.
void CTRVMainWindow::openContactsEntry(int entry)
{
    activateWindow();
    jumpToPage(QStringLiteral("mmFriends"));
    if (m_friendsPage)
        QMetaObject::invokeMethod(m_friendsPage, "OnItemClicked", Q_ARG(int, entry));
}

// Looks at reply headers in a fixed order: the remote-login code first, then codes or empty
// messages that stay silent, and what is left is shown. For example, "OMB-12" ends at the silent
// check, while "500" with a message reaches a dialog.
void CTRVMainWindow::onAppRemoteLogin(ApiResponseHeader header)
{
    const QString code = header.getReturnCode();
    const QString message = header.getReturnMsg();
    if (code == kRemoteLoginCode) {
        if (!g_remoteLoginRestartAllowed)
            return;
        // Cleared before the box opens, so another "300" reply handled while it is up returns at
        // the check above instead of opening a second box.
        g_remoteLoginRestartAllowed = false;
        CKXMessageBox::warning(this, QStringLiteral("警告"), message, CKXMessageBox::Ok, CKXMessageBox::Ok, false);
        // The new instance logs in afresh: no access token or hand-over is
        // carried over. It starts once this one has released its login, else
        // its automatic login finds the account still logged in here.
        QStringList arguments;
        // Every argument that begins with "restart" is dropped and the others keep their order, so
        // a list of "app", "restartX", "-v" becomes "app", "-v".
        for (const QString &argument : QCoreApplication::arguments()) {
            if (!argument.startsWith(QStringLiteral("restart")))
                arguments.append(argument);
        }
        KXMainWindowParts::current()->setRestartArguments(arguments);
        KXMainWindowParts::current()->exitEventLoop(0);
        return;
    }
    if (isSilentCode(code) || message.isEmpty())
        return;
    // The detailed dialog with address, request and response needs both a configured client type
    // and an error text. If either is empty, the user gets the plain message.
    if (!KXConfiger::instance()->getClientType().isEmpty() && !header.getErrorMsg().isEmpty()) {
        KXModalDialog<CDebugMsgDlg> dialog(new CDebugMsgDlg(header.getUrl(), header.getPost(), header.getResp(), this));
        dialog.exec();
    } else {
        CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("%1").arg(message), CKXMessageBox::Ok,
                                   CKXMessageBox::Ok, false);
    }
}

void CTRVMainWindow::on_pushMessage(PushMessage msg)
{
    constexpr int kSilentNoticeType = 400;
    // Any type other than this one flashes the window, including types added later.
    if (msg.noticeType != kSilentNoticeType)
        on_startflushWindow();
}

// Picks the session with the latest time among those whose getInc() is not zero, and asks for it
// through the same event that other senders use to open a session.
void CTRVMainWindow::OnMsgDoubleClick()
{
    const QList<void *> sessions = contextService()->GetSpecificList(QStringLiteral("Session"));
    KXSession *newest = nullptr;
    quint64 newestTime = 0;
    for (void *entry : sessions) {
        auto *session = static_cast<KXSession *>(entry);
        // The strict comparison keeps the first of two sessions with equal times and never picks
        // one whose time is 0. With times 50 (getInc() zero), 40 and 40, the first 40 wins.
        if (session && session->getInc() != 0 && session->getLastTime() > newestTime) {
            newest = session;
            newestTime = session->getLastTime();
        }
    }
    if (!newest)
        return;
    KXEventMessage event;
    event.setID(newest->getID());
    EventMessageReceiver::instance()->notifyUIEvent(UIEventOpenSession, event);
}

void CTRVMainWindow::onPhpUpdateFinished(bool updated)
{
    if (!updated)
        return;
    CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("页面更新完成，请重新登录！"), CKXMessageBox::Ok,
                               CKXMessageBox::Ok, false);
    logout(true, true);
}

void CTRVMainWindow::on_startflushWindow()
{
    // Each new message moves the start forward, so a steady stream keeps the flash going until
    // three seconds after the last one.
    m_flashStart = QDateTime::currentSecsSinceEpoch();
    // The desktop draws the attention state; it ends when the window is activated.
    QApplication::alert(this);
    m_flashTimer->start();
}

bool CTRVMainWindow::isFlashing() const
{
    return m_flashTimer && m_flashTimer->isActive();
}

void CTRVMainWindow::on_reflushWinow()
{
    // Times are whole seconds, so the real length varies a little: a start at 10.9 counts as 10,
    // and a tick at 13.0 already gives 3 and stops, after 2.1 seconds.
    if (QDateTime::currentSecsSinceEpoch() - m_flashStart < kFlashSeconds)
        return;
    m_flashTimer->stop();
    stopflushWinow();
}

void CTRVMainWindow::stopflushWinow()
{
    // Nothing to undo here: the desktop clears the attention state itself.
}
