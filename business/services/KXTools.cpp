/*
 * Runs tev-server as a child process, puts screenshots on the clipboard and answers questions
 * about the host. startLocalServer() picks a port, starts the program and publishes the port and
 * the tools host only after a connection has succeeded; release() ends the process and clears that
 * state. Screenshots come from the installed capture function or, in startSnapshot(), from an
 * outside program if the setting names one; the hot key uses the function only. The state sits in
 * variables of this file, shared by the static methods.
 */
#include "business/services/KXTools.h"

#include "business/services/KXBusiUtils.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXUtils.h"
#include "platform/services/GlobalShortcut.h"
#include "platform/services/KXConfiger.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QPixmap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcTools, "kx.business.services")

QKeySequence KXTools::m_snapshotKey(QStringLiteral("ALT+A"));

namespace {

// Made at the first start, reused for further attempts, and deleted by release().
QProcess *g_server = nullptr;
QString g_serverPort;
std::atomic_bool g_serverRunning{false};
KXTools::CaptureFunction g_capture;
// Only one capture at a time; the flag is held, not the lock, while it runs.
std::mutex g_snapshotMutex;
bool g_snapshotting = false;
constexpr int kSnapshotEventSliceMs = 30;

// The server is up only when it accepts connections on its port.
bool waitPortAnswers(QProcess &process, quint16 port, int timeoutMs)
{
    // Polls until a connection succeeds. A process that has ended stops the wait at once instead
    // of using up the timeout.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (process.state() != QProcess::Running)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return true;
        // Serves as the pause between tries, since a refused connection returns at once; it is cut
        // short when the process ends.
        process.waitForFinished(50);
    }
    return false;
}

} // namespace

void KXTools::startLocalServer()
{
    const QString program = KXAppPaths::path(QStringLiteral("tev-server"));
    if (!QFileInfo(program).isExecutable())
        return;
    if (!g_server)
        g_server = new QProcess;
    KXConfiger *config = KXConfiger::instance();
    for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
        qCDebug(lcTools).noquote() << "尝试启动本地服务" << attempt;
        QString port;
        // Asked for anew at each attempt, because the probe lets go of its port before the server
        // binds it.
        if (getAvailableListenPort(port)) {
            qCDebug(lcTools).noquote() << "获取到端口" << port;
        } else {
            // This port has not been tried out; whether it works shows in the wait for an answer
            // below.
            port = QString::number(KXUtils::getRandomInterger(30000, 60000));
            qCDebug(lcTools).noquote() << "尝试采用随机端口" << port;
        }
        const QStringList arguments = {
            QStringLiteral("-port=") + port,
            QStringLiteral("-tevproxy=") + config->getValue(QStringLiteral("tevproxy")),
            QStringLiteral("-gorproxy=") + config->getValue(QStringLiteral("gorproxy")),
            QStringLiteral("-lunproxy=") + config->getValue(QStringLiteral("lunproxy")),
            QStringLiteral("-dakproxy=") + config->getValue(QStringLiteral("dakproxy")),
            QStringLiteral("-pid=") + QString::number(QCoreApplication::applicationPid()),
            QStringLiteral("-pfile=") + QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        };
        g_server->start(program, arguments, QIODevice::ReadWrite);
        // The two waits have 30 seconds each, so one attempt can hold up the caller for about a
        // minute.
        const bool started = g_server->waitForStarted(kServerStartTimeoutMs)
            && waitPortAnswers(*g_server, port.toUShort(), kServerStartTimeoutMs);
        qCDebug(lcTools).noquote() << "启动本地服务" << started;
        if (started) {
            // Stored before the flag is raised, because localServerPort() hands the port out as
            // soon as the flag is true.
            g_serverPort = port;
            config->setToolsHost(QStringLiteral("http://localhost:") + port);
            g_serverRunning = true;
            return;
        }
        // A process that started but did not answer must be gone before the next attempt, as
        // QProcess::start() does nothing while one is running.
        if (g_server->state() != QProcess::NotRunning) {
            g_server->kill();
            g_server->waitForFinished(5000);
        }
    }
    qCWarning(lcTools).noquote() << QStringLiteral("启动本地服务失败") + QStringLiteral("服务路径：") + program;
}

bool KXTools::isLocalServerRunning()
{
    return g_serverRunning;
}

QString KXTools::localServerPort()
{
    return g_serverRunning ? g_serverPort : QString();
}

void KXTools::registerGlobalShotcut()
{
    GlobalShortcut *shortcut = GlobalShortcut::instance();
    shortcut->registerHotKey(m_snapshotKey);
    QObject::connect(shortcut, &GlobalShortcut::keyPress, shortcut, [] {
        const std::shared_ptr<QPixmap> image = snapshot();
        // Without a picture the clipboard keeps its content, unlike in startSnapshot(), which
        // empties it first.
        if (image && !image->isNull())
            QGuiApplication::clipboard()->setPixmap(*image);
    }, Qt::UniqueConnection);
}

void KXTools::setCaptureFunction(CaptureFunction capture)
{
    g_capture = std::move(capture);
}

std::shared_ptr<QPixmap> KXTools::snapshot()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!g_capture)
        return nullptr;
    return g_capture();
}

void KXTools::startSnapshot()
{
    {
        // Locked just to test and set the flag. The wait below handles events, and a second call
        // coming from there on the same thread would block for good on a mutex still held here.
        std::lock_guard<std::mutex> guard(g_snapshotMutex);
        if (g_snapshotting)
            return;
        g_snapshotting = true;
    }
    QGuiApplication::clipboard()->clear();
    const QString name = KXConfiger::instance()->getValue(QLatin1String(kSnapshotProgramKey)).trimmed();
    if (name.isEmpty()) {
        const std::shared_ptr<QPixmap> shot = snapshot();
        if (shot && !shot->isNull())
            QGuiApplication::clipboard()->setPixmap(*shot);
    } else {
        // The setting names a program beside the client, never one elsewhere.
        const QString program = KXAppPaths::childPath(KXAppPaths::appDir(), name);
        if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
            qCWarning(lcTools).noquote() << "snapshot program not found:" << name;
        } else {
            QProcess capture;
            capture.setWorkingDirectory(KXAppPaths::appDir());
            qCDebug(lcTools).noquote() << QStringLiteral("\"%1\"").arg(program);
            capture.start(program, QStringList());
            if (capture.waitForStarted()) {
                qCDebug(lcTools).noquote() << "snapthot has been started.";
                // Waits of up to 30 ms for the program alternate with up to 30 ms of event
                // handling, until it ends. There is no overall limit, as the user may take any
                // time over the picture.
                while (capture.state() != QProcess::NotRunning && !capture.waitForFinished(kSnapshotEventSliceMs))
                    QCoreApplication::processEvents(QEventLoop::AllEvents, kSnapshotEventSliceMs);
            }
            capture.close();
        }
    }
    // Both branches come through here, also when the program is missing; returning earlier would
    // leave the flag set and turn away each later capture.
    std::lock_guard<std::mutex> guard(g_snapshotMutex);
    g_snapshotting = false;
}

void KXTools::release()
{
    if (g_server && g_server->state() != QProcess::NotRunning) {
        // The server is asked to end first and killed only if it is still there after five
        // seconds.
        g_server->terminate();
        if (!g_server->waitForFinished(5000)) {
            g_server->kill();
            g_server->waitForFinished(5000);
        }
    }
    delete g_server;
    g_server = nullptr;
    g_serverRunning = false;
    g_serverPort.clear();
}

QString KXTools::getHostMacAddress()
{
    // Takes the first interface that is up, running and not loopback, so with several the answer
    // depends on the order in which the system lists them.
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
            && !flags.testFlag(QNetworkInterface::IsLoopBack))
            return nic.hardwareAddress();
    }
    return QString();
}

QString KXTools::getHostIPAddress()
{
    return KXBusiUtils::getHostIpAddress();
}

bool KXTools::getAvailableListenPort(QString &port)
{
    // tev-server listens on the loopback interface only, so the probe binds
    // there too.
    QTcpServer probe;
    // Port 0 lets the system choose a free one. The number has to be read before close(), after
    // which serverPort() gives 0.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return false;
    port = QString::number(probe.serverPort());
    probe.close();
    return true;
}

// module is only tested for being empty; any other name gets the application's own version.
QString KXTools::getFileVersion(const QString &module)
{
    // Linux executables carry no version resource: the host hands its
    // build-time file version to the application object.
    if (module.isEmpty())
        return QString();
    return QCoreApplication::applicationVersion();
}

QString KXTools::formatFileVersion(quint32 mostSignificant, quint32 leastSignificant)
{
    // Each number packs two 16-bit parts, the high one first: 0x00010002 and 0x00030004 give
    // 1.2.3.4.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xffff)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xffff);
}
