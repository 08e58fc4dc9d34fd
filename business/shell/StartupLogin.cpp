#include "business/shell/StartupLogin.h"

#include "business/account/frmlogin.h"
#include "business/context/DataContext.h"
#include "business/shell/EventMessageReceiver.h"
#include "business/shell/KXRestartHandover.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/facade/KXPlatform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

bool StartupLogin::waitUntil(const std::function<bool()> &done, int seconds, int stepMs)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool onAppThread = app && QThread::currentThread() == app->thread();
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        if (QCoreApplication::closingDown())
            return false;
        if (onAppThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, stepMs);
        else
            QThread::msleep(stepMs);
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
    QObject scope;
    QObject::connect(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, &scope,
                     [&](uint type, const KXEventMessage &) {
                         if (type != KXPlatformEvent::LoginSucceeded && type != KXPlatformEvent::LoginFailed)
                             return;
                         succeeded = type == KXPlatformEvent::LoginSucceeded;
                         seen = true;
                     });
    DataContext::setAccessToken(token);
    KXLoginInfo info;
    info.setLoginModel(2);
    KXPlatform::instance()->DoLogin(info);
    waitUntil([&seen] { return seen; }, waitSeconds, kWaitStepMs);
    return succeeded;
}

bool StartupLogin::run(const QStringList &arguments, const std::function<QDialog *()> &dialogFactory)
{
    EventMessageReceiver::instance();
    KXRestartHandover::Content handover;
    KXRestartHandover::take(arguments, &handover);
    if (!handover.token.isEmpty() && loginWithToken(handover.token))
        return true;
    if (!dialogFactory)
        return false;
    QDialog *dialog = dialogFactory();
    if (!dialog)
        return false;
    if (auto *login = qobject_cast<frmlogin *>(dialog); login && !handover.account.isEmpty())
        login->setRestartLogin(handover.account, handover.password);
    dialog->setWindowTitle(QGuiApplication::applicationDisplayName());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return accepted;
}

QStringList StartupLogin::restartArguments(const QStringList &ownArguments, const QString &token)
{
    QStringList arguments;
    for (const QString &argument : ownArguments) {
        if (!KXRestartHandover::isHandoverArgument(argument))
            arguments.append(argument);
    }
    arguments.append(QStringLiteral("skip_update"));
    if (token.isEmpty()) {
        arguments.append(QStringLiteral("logout"));
        return arguments;
    }
    KXRestartHandover::Content content;
    content.token = token;
    const QString handover = KXRestartHandover::write(content);
    if (handover.isEmpty())
        return QStringList();
    arguments.append(handover);
    return arguments;
}
