/*
 * Starts the updater: sets up logging, fonts and libcurl, reads the request from the command line
 * and, if it gets the lock for that application path, shows the window and runs the event loop. A
 * request that cannot be parsed or a lock that is not obtained skips the window and still returns
 * 0. All these paths meet in one shutdown sequence, which releases the argument, waits for the
 * thread pool, and then ends libcurl and the logging.
 */
#include "platform/os/KXSingleInstance.h"
#include "ui/KXShadow.h"
#include "updater/CMessageBox.h"
#include "updater/ProcessControl.h"
#include "updater/UpdateArgument.h"
#include "updater/UpdaterLog.h"
#include "updater/auto_updater.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QThreadPool>
#include <QToolTip>

#include <memory>

#include <curl/curl.h>

namespace {

// How long the end waits for a transfer to let go before libcurl is shut.
constexpr int kPoolDrainMs = 30000;

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir().mkpath(appDir + QStringLiteral("/log"));
    UpdaterLog::setFile(appDir + QStringLiteral("/log/update.log"));
    qInstallMessageHandler(&UpdaterLog::logMessageHandler);
    KXShadow::Initialize();

    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QToolTip::setFont(font);
    application.setStyleSheet(QStringLiteral(
        "QToolTip { height: 30px; border: 1px solid #20a0ff; border-radius: 2px; background: white; font-size: 12px; }"));

    const CURLcode init = curl_global_init(CURL_GLOBAL_ALL);
    if (init != CURLE_OK)
        qCritical() << "init libcurl failed: " << curl_easy_strerror(init);

    int result = 0;
    auto argument = std::make_unique<UpdateArgument>();
    QString shownError;
    // Without arguments the last one is the program's own path, which is no JSON.
    if (!parseArguments(QCoreApplication::arguments(), appDir, *argument, &shownError)) {
        // A failed parse that leaves no message ends without a box.
        if (!shownError.isEmpty())
            CMessageBox::show(nullptr, QStringLiteral("错误提示"), shownError, 1, 0, true);
    } else {
        KXSingleInstance lock;
        if (!lock.take(updaterLockKey(argument->appPath), QString::number(QCoreApplication::applicationPid()))) {
            qDebug() << "updater exit";
        } else {
            // The window keeps the raw argument pointer, so it lives in this inner scope and is
            // destroyed before the reset below.
            auto window = std::make_unique<auto_updater>(argument.get(), appDir);
            QObject::connect(window.get(), &auto_updater::sgFinished, &application, [] { QCoreApplication::exit(0); });
            window->show();
            ProcessControl::killProcessesByName(argument->appPath);
            result = application.exec();
        }
    }
    argument.reset();
    QThreadPool::globalInstance()->waitForDone(kPoolDrainMs);
    qDebug() << "updater exit";
    // Cleanup is paired only with an init that succeeded.
    if (init == CURLE_OK)
        curl_global_cleanup();
    // Comes last so that messages from the shutdown steps above still reach the log handler.
    qInstallMessageHandler(nullptr);
    return result;
}
