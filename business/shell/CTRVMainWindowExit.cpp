/*
 * Holds the ways out of the logged-in client: closing the window, logging out from the settings
 * menu, and restarting with or without the token. Closing asks first, sends the logout in the
 * background, pauses for events and quits the program. The logout paths end in one function that
 * releases the login, stores the arguments for the next start and then leaves the event loop.
 * Service staff choose a work status on the way out, and it travels with the logout call; others
 * send no status.
 */
#include "business/shell/CTRVMainWindow.h"

#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/context/RunConfig.h"
#include "support/kx_base/GuiThreadCall.h"
#include "business/services/KXBusiUtils.h"
#include "business/shell/CTRVWebMainWindow.h"
#include "business/shell/KXMainWindowParts.h"
#include "business/shell/LoggerView.h"
#include "business/shell/LoginGuard.h"
#include "business/shell/StartupLogin.h"
#include "platform/services/KXConfiger.h"
#include "ui/CKXMessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

// Meant for a pool thread, as it touches no window state. The response is local and never read, so
// a failed logout neither stops nor delays the exit.
void sendLogout(int workStatus)
{
    ApiResponse<void *> response;
    ApiService::instance()->loginout(workStatus, &response);
}

const QString kExitGroup = QStringLiteral("EXIT");
const QString kExitAskKey = QStringLiteral("exitAskAgain");

// Work status sent with the logout call.
enum LogoutStatus : int { NoStatus = -1, Offline = 0, HangUp = 2 };

// The staff question's answer as a work status; false for any other answer.
bool staffStatus(int answer, int *status)
{
    // HangupQuit gives 2 and OfflineQuit gives 0. Cancel returns false and leaves the status as
    // the caller set it.
    if (answer == CKXMessageBox::HangupQuit)
        *status = HangUp;
    else if (answer == CKXMessageBox::OfflineQuit)
        *status = Offline;
    else
        return false;
    return true;
}

int askStaff(QWidget *parent, const QString &title, const QString &text)
{
    return CKXMessageBox::question(parent, title, text,
                                   CKXMessageBox::Cancel | CKXMessageBox::HangupQuit | CKXMessageBox::OfflineQuit,
                                   CKXMessageBox::HangupQuit, true);
}

} // namespace

// Returns true when the exit may go on. The status is NoStatus (-1) unless a staff member picked
// one, so the caller can pass it to the logout call as it is.
bool CTRVMainWindow::askBeforeQuit(int *workStatus)
{
    // The stored choice is read again on every exit and wins over the member. Any value other than
    // "1" or "0", such as an empty one on first use, leaves the member alone, and that starts as
    // true.
    const QString stored = KXBusiUtils::ReadUserIniFile(kExitGroup, kExitAskKey);
    if (stored == QStringLiteral("1"))
        m_exitAskAgain = true;
    else if (stored == QStringLiteral("0"))
        m_exitAskAgain = false;

    *workStatus = NoStatus;
    // Staff are asked every time, whatever the stored choice, because their answer also supplies
    // the work status.
    if (DataContext::isServiceStaff())
        return staffStatus(askStaff(this, QStringLiteral("退出登录"), QStringLiteral("确定要退出?")), workStatus);
    if (!m_exitAskAgain)
        return true;
    bool remind = true;
    const int answer = CKXMessageBox::question(this, QStringLiteral("退出登录"), QStringLiteral("确认退出？"),
                                               CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::Cancel, true,
                                               true, &remind);
    m_exitAskAgain = remind;
    if (answer != CKXMessageBox::Yes)
        return false;
    // Written after a Yes, so a cancelled exit does not change the stored choice.
    KXBusiUtils::WriteUserIniFile(kExitGroup, kExitAskKey, m_exitAskAgain ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

void CTRVMainWindow::closeEvent(QCloseEvent *event)
{
    int workStatus = NoStatus;
    // Nothing has been hidden or sent at this point, so a refused exit leaves the window as it
    // was.
    if (!askBeforeQuit(&workStatus)) {
        event->ignore();
        return;
    }
    event->accept();
    // The tools window is a window of its own and would stay visible during the pause below if it
    // were not hidden here.
    if (m_webWindow)
        m_webWindow->hide();
    if (DataContext::isServiceStaff()) {
        // The staff's quick-reply use counts go out before the logout, which
        // would end the token they are sent with; closing does not wait.
        QuickReplyFrequencyBody counts;
        counts.replyList = DataContext::getQuickReplyFrequency().values();
        // Both calls share one task so that they run in this order; as two pool tasks the logout
        // could overtake the counts. The counts and the status are captured by value, so the task
        // does not depend on this window staying alive.
        runOnPool([counts, workStatus] {
            ApiResponse<void *> response;
            ApiService::instance()->updateQuickReplyList(counts, &response);
            sendLogout(workStatus);
        });
    } else {
        startLogoutCall(workStatus);
    }
    pauseForEvents();
    KXMainWindowParts::current()->quit();
}

void CTRVMainWindow::startLogoutCall(int workStatus)
{
    runOnPool([workStatus] { sendLogout(workStatus); });
}

// Handles pending events for at most the set time and returns earlier once none are left. It is no
// guarantee that the background logout has finished.
void CTRVMainWindow::pauseForEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, m_logoutPauseMs);
}

// The menu is built afresh on each click, so the log entry follows the current developer-tools
// setting.
void CTRVMainWindow::on_pushButtonLogout_clicked()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setCursor(Qt::PointingHandCursor);
    menu->setStyleSheet(QStringLiteral(
            "QMenu{background-color:#425068;color:#d3dce6;font:14px;}"
            "QMenu::item{height:40px;padding-left:40px;}QMenu::icon{padding-left:28px;}"
            "QMenu::item:selected{background-color:#516079;}"
            "QMenu::separator{height:1px;background:#d3dce6;}"));
    // The height follows the 40 px items of the style sheet: two entries make 80, and the log
    // entry raises it to 120. A further entry needs another 40, because the size is fixed below.
    int height = 80;
    const auto icon = [](const QString &path) { return QIcon(QPixmap(path).scaled(24, 24)); };
    menu->addAction(icon(QStringLiteral(":/Resources/mainmenu/logout.png")), QStringLiteral("注销"), this,
                    &CTRVMainWindow::on_logout);
    menu->addAction(icon(QStringLiteral(":/Resources/mainmenu/about.png")), QStringLiteral("关于"), this,
                    &CTRVMainWindow::on_about);
    if (KXConfiger::instance()->enableDevTools()) {
        height += 40;
        menu->addAction(icon(QStringLiteral(":/Resources/mainmenu/about.png")), QStringLiteral("日志"), this,
                        &CTRVMainWindow::on_log);
    }
    menu->setFixedSize(130, height);
    const QPoint corner(m_menuColumn->geometry().right(), m_menuColumn->geometry().bottom() - 80);
    // The menu deletes itself on closing, so the pointer must not be used after this call.
    menu->exec(mapToGlobal(corner));
}

void CTRVMainWindow::on_logout()
{
    if (DataContext::isServiceStaff()) {
        int workStatus = NoStatus;
        if (!staffStatus(askStaff(this, QStringLiteral("注销账号"), QStringLiteral("是否注销当前账号?")), &workStatus))
            return;
        // The call goes out here with the chosen status, and logout() is then told not to send
        // one. Passing true there would send a second logout without a status.
        startLogoutCall(workStatus);
        pauseForEvents();
        logout(false, false);
        return;
    }
    const int answer = CKXMessageBox::question(this, QStringLiteral("注销账号"), QStringLiteral("是否注销当前账号？"),
                                               CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::NoButton, true);
    if (answer == CKXMessageBox::Yes)
        logout(true, false);
}

// Without a factory, or when it returns null, nothing opens. The dialog belongs to this function
// once made, and is deleted after it closes.
void CTRVMainWindow::on_about()
{
    const auto &factory = TRV::RunConfig::instance()->aboutDialogFactory();
    if (!factory)
        return;
    QDialog *dialog = factory();
    if (!dialog)
        return;
    dialog->exec();
    delete dialog;
}

void CTRVMainWindow::on_log()
{
    if (m_loggerView)
        m_loggerView->show();
}

// The order matters: the server call goes first, then the login is released, and the restart
// arguments are stored before the event loop is left, so that they are in place when it ends.
void CTRVMainWindow::logout(bool callLogout, bool restartWithToken)
{
    if (callLogout) {
        startLogoutCall(NoStatus);
        pauseForEvents();
    }
    LoginGuard::release();
    // The token travels in an owner-only hand-over file, never on the command
    // line; what earlier restarts added is not carried on.
    const QStringList own = QCoreApplication::arguments();
    // An empty token asks for a start at the login dialog. The same form serves as the fallback
    // below, so a failed hand-over costs the user a new login but not the restart.
    QStringList arguments =
            StartupLogin::restartArguments(own, restartWithToken ? DataContext::getAccessToken() : QString());
    if (arguments.isEmpty()) // the hand-over could not be written: start at the login dialog
        arguments = StartupLogin::restartArguments(own, QString());
    KXMainWindowParts::current()->setRestartArguments(arguments);
    KXMainWindowParts::current()->exitEventLoop(0);
}

// No logout call is sent, since that would end the token which the next start is to log in with.
void CTRVMainWindow::restart()
{
    logout(false, true);
}

void CTRVMainWindow::onPhpUpdateFinished(bool updated)
{
    if (!updated)
        return;
    CKXMessageBox::information(this, QStringLiteral("提示"), QStringLiteral("页面更新完成，请重新登录！"), CKXMessageBox::Ok,
                               CKXMessageBox::Ok, false);
    logout(true, true);
}

void CTRVMainWindow::RecordUserOperator(int operatorType, QString modelId)
{
    // The phone number is read here, before the task starts, and captured by value, so the pool
    // thread does not touch the shared user data. The reply is not looked at, so a failed record
    // goes unnoticed by the user.
    const QString phone = DataContext::getMyself().bindPhone;
    runOnPool([operatorType, phone, modelId] {
        ApiResponse<void *> response;
        ApiService::instance()->userOperatorRecord(operatorType, phone, modelId, &response);
    });
}
