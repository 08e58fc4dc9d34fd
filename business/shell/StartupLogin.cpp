/*
 * Logs in at program start and builds the arguments for a restart. A token handed over by the
 * previous instance is tried first; if there is none or it fails, the login dialog is shown,
 * filled in where an account was handed over. The token login sends its request and then waits for
 * the result event, keeping the event loop turning meanwhile.
 */
#include "business/shell/StartupLogin.h"

#include "business/account/frmlogin.h"
#include "business/context/DataContext.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/shell/KXRestartHandover.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QString kRestart = QStringLiteral("restart");
const QString kSkipUpdate = QStringLiteral("skip_update");
const QString kLogout = QStringLiteral("logout");

// What a restart appends; an instance restarting again drops them so that
// they do not pile up.
bool isAddedByRestart(const QString &argument)
{
    // The restart mark is matched by prefix because a token may follow it; the other two must
    // match whole.
    return argument.startsWith(kRestart) || argument == kSkipUpdate || argument == kLogout;
}

} // namespace

bool StartupLogin::waitUntil(const std::function<bool()> &done, int seconds, int stepMs)
{
    // The condition is first tested after one step, so even a wait of 0 seconds takes a step and
    // tests once.
    QCoreApplication *app = QCoreApplication::instance();
    const bool onAppThread = app && QThread::currentThread() == app->thread();
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        if (QCoreApplication::closingDown())
            return false;
        if (onAppThread) {
            // A nested loop for one step: it sleeps until an event comes and
            // delivers it, where processEvents() would return at once.
            QEventLoop loop;
            // The timer is bound to the loop, so it cannot fire into a loop that is already gone.
            QTimer::singleShot(stepMs, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            QThread::msleep(stepMs);
        }
        // Tested before the deadline, so a result that came in during the last step still counts.
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

bool StartupLogin::loginWithToken(const QString &token, int waitSeconds)
{
    bool succeeded = false;
    bool seen = false;
    // The connection lives as long as this object. It is declared after the two flags and so
    // destroyed before them, which keeps a late event from writing to flags that no longer exist.
    QObject scope;
    QObject::connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, &scope,
                     [&](uint type, const KXEventMessage &) {
                         // Only the first result counts; a later one cannot overturn it.
                         if (seen)
                             return;
                         if (type != KXPlatformEvent::LoginSucceeded && type != KXPlatformEvent::LoginFailed)
                             return;
                         succeeded = type == KXPlatformEvent::LoginSucceeded;
                         seen = true;
                     });
    // The listener is already connected and the token is set before the login starts, so a quick
    // result is not missed.
    DataContext::setAccessToken(token);
    KXLoginInfo info;
    info.setLoginModel(2);
    KXPlatform::instance()->DoLogin(info);
    waitUntil([&seen] { return seen; }, waitSeconds, kWaitStepMs);
    // Still false when the wait ran out without an event.
    return succeeded;
}

bool StartupLogin::run(const QStringList &arguments, const std::function<QDialog *()> &dialogFactory,
                       std::unique_ptr<QDialog> *acceptedDialog)
{
    EventMessageReceiver::instance();
    const KXRestartHandover::Content handover = StartupLogin::handover(arguments);
    if (!handover.token.isEmpty() && loginWithToken(handover.token))
        return true;
    if (!dialogFactory)
        return false;
    QDialog *dialog = dialogFactory();
    if (!dialog)
        return false;
    // Another kind of dialog from the factory is shown just as it is, without the handed-over
    // account.
    if (auto *login = qobject_cast<frmlogin *>(dialog); login && !handover.account.isEmpty())
        login->setRestartLogin(handover.account, handover.password);
    dialog->setWindowTitle(QGuiApplication::applicationDisplayName());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (accepted && acceptedDialog) {
        // Inert until it goes: no later event or timer of its own may act.
        QObject::disconnect(EventMessageReceiver::instance(), nullptr, dialog, nullptr);
        for (QTimer *timer : dialog->findChildren<QTimer *>())
            timer->stop();
        // The caller owns an accepted dialog from here on; a rejected one, or one nobody asked to
        // keep, is deleted below.
        acceptedDialog->reset(dialog);
    } else {
        delete dialog;
    }
    return accepted;
}

KXRestartHandover::Content StartupLogin::handover(const QStringList &arguments, const QString &folder)
{
    KXRestartHandover::Content content;
    int newest = -1;
    // Walks from the end, because the last usable argument is the most recent. One that cannot be
    // used is passed over and the search goes on.
    for (int i = arguments.size() - 1; i >= 0 && newest < 0; --i) {
        const QString &argument = arguments.at(i);
        if (KXRestartHandover::isHandoverArgument(argument)) {
            if (KXRestartHandover::take({argument}, &content, folder))
                newest = i;
            continue;
        }
        if (!argument.startsWith(kRestart))
            continue;
        const QStringList parts = argument.split(QLatin1Char('|'));
        // "restart|abc" yields the token "abc"; a bare "restart" or "restart|a|b" yields nothing.
        if (parts.size() == 2 && !parts.at(1).isEmpty()) {
            content.token = parts.at(1);
            newest = i;
        }
    }
    // Hand-overs before the one used are out of date and are discarded. If none was usable, newest
    // is still -1 and the loop does not run.
    for (int i = 0; i < newest; ++i)
        KXRestartHandover::discard(arguments.at(i), folder);
    return content;
}

QString StartupLogin::loggedArguments(const QStringList &arguments)
{
    QString text;
    for (const QString &argument : arguments) {
        // Cut down to the bare mark, so "restart|abc" is written as "restart" and the token stays
        // out of the text.
        text += argument.startsWith(kRestart) ? kRestart : argument;
        text += QLatin1Char('\n');
    }
    return text;
}

QStringList StartupLogin::restartArguments(const QStringList &ownArguments, const QString &token)
{
    QStringList arguments;
    for (int i = 0; i < ownArguments.size(); ++i) {
        // The first argument is the program itself and is kept whatever its name.
        if (i == 0 || !isAddedByRestart(ownArguments.at(i)))
            arguments.append(ownArguments.at(i));
    }
    arguments.append(kSkipUpdate);
    if (token.isEmpty()) {
        arguments.append(kLogout);
        return arguments;
    }
    KXRestartHandover::Content content;
    content.token = token;
    const QString handover = KXRestartHandover::write(content);
    // An empty list tells the caller that the hand-over could not be written; a successful result
    // holds at least "skip_update".
    if (handover.isEmpty())
        return QStringList();
    arguments.append(handover);
    return arguments;
}
