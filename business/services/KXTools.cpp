#include "business/services/KXTools.h"

#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/SessionOperations.h"
#include "support/kx_base/GuiThreadCall.h"
#include "business/context/ContextService.h"
#include "business/services/IImageViewer.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXAppPaths.h"
#include "platform/core/KXFileInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUtils.h"
#include "platform/services/GlobalShortcut.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcTools, "kx.business.services")

QKeySequence KXTools::m_snapshotKey(QStringLiteral("ALT+A"));

namespace {

constexpr int kLargeImageBytes = 81920;
constexpr int kPreviewSide = 800;
const QString kThumbSuffix = QStringLiteral("_thumbnail1000");

QProcess *g_server = nullptr;
QString g_serverPort;
std::atomic_bool g_serverRunning{false};
KXTools::CaptureFunction g_capture;
// Only one capture at a time; the flag is held, not the lock, while it runs.
std::mutex g_snapshotMutex;
bool g_snapshotting = false;
constexpr int kSnapshotEventSliceMs = 30;
// Image messages whose size is being asked for, by id (GUI thread only).
QSet<QString> g_sizeRequests;

QString previewUrl(const QString &url)
{
    return url + QStringLiteral("@%1w_%1h.jpg").arg(kPreviewSide);
}

// The server is up only when it accepts connections on its port.
bool waitPortAnswers(QProcess &process, quint16 port, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (process.state() != QProcess::Running)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200))
            return true;
        process.waitForFinished(50);
    }
    return false;
}

} // namespace

namespace {

KXTools::ViewerFactory g_viewerFactory;
IImageViewer *g_viewer = nullptr;
QList<FileMessage *> g_viewMessages;
std::atomic_bool g_waitingForUpdate{false};
QObject *g_viewerContext = nullptr; // receives the store's events and queued calls

void deleteTemporaryMessages()
{
    for (FileMessage *message : qAsConst(g_viewMessages)) {
        if (message->getTempParam(QStringLiteral("isTemp")).toBool())
            delete static_cast<ImageMessage *>(message);
    }
    g_viewMessages.clear();
}

IImageViewer *viewer()
{
    if (g_viewer || !g_viewerFactory)
        return g_viewer;
    g_viewer = g_viewerFactory();
    if (!g_viewerContext) {
        g_viewerContext = new QObject;
        const KXOssEvent *events = KXOssInterface::GetInstance()->eventObject();
        QObject::connect(events, &KXOssEvent::DownloadProcess, g_viewerContext,
                         [](const KXFileInfo &file, uint percent) { KXTools::onDownloadProgress(file, percent); });
        QObject::connect(events, &KXOssEvent::DownloadFinished, g_viewerContext,
                         [](const KXFileInfo &file, uint code) { KXTools::onDownloadFinished(file, code); });
    }
    return g_viewer;
}

FileMessage *currentMessage()
{
    if (!g_viewer)
        return nullptr;
    const int index = g_viewer->currentIndex();
    return index >= 0 && index < g_viewMessages.size() ? g_viewMessages.at(index) : nullptr;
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
        if (getAvailableListenPort(port)) {
            qCDebug(lcTools).noquote() << "获取到端口" << port;
        } else {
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
        const bool started = g_server->waitForStarted(kServerStartTimeoutMs)
            && waitPortAnswers(*g_server, port.toUShort(), kServerStartTimeoutMs);
        qCDebug(lcTools).noquote() << "启动本地服务" << started;
        if (started) {
            g_serverPort = port;
            config->setToolsHost(QStringLiteral("http://localhost:") + port);
            g_serverRunning = true;
            return;
        }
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
    if (!g_capture)
        return nullptr;
    return g_capture();
}

void KXTools::startSnapshot()
{
    {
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
                while (capture.state() != QProcess::NotRunning && !capture.waitForFinished(kSnapshotEventSliceMs))
                    QCoreApplication::processEvents(QEventLoop::AllEvents, kSnapshotEventSliceMs);
            }
            capture.close();
        }
    }
    std::lock_guard<std::mutex> guard(g_snapshotMutex);
    g_snapshotting = false;
}

void KXTools::release()
{
    if (g_server && g_server->state() != QProcess::NotRunning) {
        g_server->terminate();
        if (!g_server->waitForFinished(5000)) {
            g_server->kill();
            g_server->waitForFinished(5000);
        }
    }
    delete g_server;
    g_server = nullptr;
    deleteTemporaryMessages();
    delete g_viewer;
    g_viewer = nullptr;
    g_serverRunning = false;
    g_serverPort.clear();
}

QString KXTools::getHostMacAddress()
{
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
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return false;
    port = QString::number(probe.serverPort());
    probe.close();
    return true;
}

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
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xffff)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xffff);
}

std::shared_ptr<TaskItem> KXTools::downloadMsgThumbImage(FileMessage *message)
{
    if (!message)
        return nullptr;
    const QString preview = message->thumb1000LocalPath();
    if (!preview.isEmpty() && QFileInfo::exists(preview))
        return nullptr;
    ImageMessage *image = static_cast<ImageMessage *>(message);
    if (image->size() == 0 || image->picWidth() == 0) {
        requestImageSize(image);
        return nullptr;
    }
    return downloadSizedImage(image);
}

void KXTools::requestImageSize(FileMessage *message)
{
    const QString id = message->getID();
    // A picture still to be fetched shows as downloading meanwhile.
    if (message->fileState() == FileMessage::FileNone)
        message->setFileState(FileMessage::FileDownloading);
    if (g_sizeRequests.contains(id))
        return;
    g_sizeRequests.insert(id);
    // The size is asked for on the pool and written back on the GUI thread,
    // so the message is never written from the pool. The message is looked
    // up again there: the conversation or the viewer may have let it go.
    const QString sessionId = message->getSessionId();
    const QString url = message->url();
    runOnPool([message, id, sessionId, url] {
        const ImageInfo info = KXOssInterface::GetInstance()->getImageInfo(url);
        callOnGuiThread([message, id, sessionId, info] {
            g_sizeRequests.remove(id);
            FileMessage *target = nullptr;
            if (KXMessage *filed = contextService()->GetKXMessage(sessionId, id))
                target = static_cast<FileMessage *>(filed);
            else if (g_viewMessages.contains(message) && message->getID() == id)
                target = message;
            if (!target)
                return;
            auto *image = static_cast<ImageMessage *>(target);
            image->setSize(int(info.fileSize));
            image->setPicWidth(info.width);
            image->setPicHeight(info.height);
            if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
                persistence->SaveMessage(*image);
            downloadSizedImage(image);
        });
    });
}

std::shared_ptr<TaskItem> KXTools::downloadSizedImage(FileMessage *message)
{
    ImageMessage *image = static_cast<ImageMessage *>(message);
    KXOssInterface *store = KXOssInterface::GetInstance();
    const QString id = message->getID();
    if (image->size() >= kLargeImageBytes) {
        std::shared_ptr<TaskItem> task = store->getTaskItem(id + kThumbSuffix);
        if (!task) {
            const QString local = store->getLocalPath(previewUrl(image->url()));
            if (local.isEmpty())
                return nullptr;
            message->setThumb1000LocalPath(local);
            message->setFileState(FileMessage::FileDownloading);
            KXFileInfo file;
            file.m_localPath = local;
            file.m_msgId = id;
            file.m_keyId = id + kThumbSuffix;
            file.m_url = previewUrl(image->url());
            store->AddTask(file, TaskDownload, TaskPriorNormal);
        }
        return task;
    }
    std::shared_ptr<TaskItem> task = store->getTaskItem(id);
    if (!task)
        downloadMessageFile(message);
    message->setThumb1000LocalPath(message->localPath());
    return task;
}

namespace {

// What drawing a preview needs of an image message, taken as values so that
// the pool never reads the message.
struct PreviewSource
{
    QSize size;
    bool large = false;
    QString thumb;
    QString preview;
};

PreviewSource previewSourceOf(FileMessage *message)
{
    auto *image = static_cast<ImageMessage *>(message);
    return {QSize(int(image->picWidth()), int(image->picHeight())), image->size() >= kLargeImageBytes,
            image->thumbLocalPath(), image->thumb1000LocalPath()};
}

QImage drawPreview(const PreviewSource &source)
{
    QSize size = source.size;
    if (source.large)
        size.scale(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    const QImage small(source.thumb);
    if (!small.isNull() && !canvas.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(canvas.rect(), small);
    }
    const QString &preview = source.preview;
    if (!preview.isEmpty()) {
        const QImage partial = QImage(preview + QStringLiteral(".temp")).convertToFormat(QImage::Format_ARGB32);
        if (!partial.isNull()) {
            const int width = qMin(partial.width(), canvas.width());
            const int height = qMin(partial.height(), canvas.height());
            for (int y = 0; y < height; ++y) {
                const QRgb *from = reinterpret_cast<const QRgb *>(partial.constScanLine(y));
                QRgb *to = reinterpret_cast<QRgb *>(canvas.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    if (from[x] != 0xff808080)
                        to[x] = from[x];
                }
            }
        }
        const QImage complete(preview);
        if (!complete.isNull())
            return complete;
    }
    return canvas;
}

} // namespace

QImage KXTools::loadMsgImage(FileMessage *message)
{
    return drawPreview(previewSourceOf(message));
}

void KXTools::setImageViewerFactory(ViewerFactory factory)
{
    g_viewerFactory = std::move(factory);
}

void KXTools::showImages(const QStringList &paths, int index)
{
    QList<FileMessage *> messages;
    for (const QString &path : paths) {
        auto *message = new ImageMessage;
        message->setID(path);
        message->setUrl(path);
        message->setLocalPath(QFileInfo::exists(path) ? path : KXOssInterface::GetInstance()->getLocalPath(path));
        message->setTempParam(QStringLiteral("isTemp"), true);
        messages << message;
    }
    showImages(messages, index);
}

void KXTools::showImages(const QList<FileMessage *> &messages, int index)
{
    deleteTemporaryMessages();
    g_viewMessages = messages;
    IImageViewer *shown = viewer();
    if (!shown)
        return;
    QStringList empty;
    for (int i = 0; i < messages.size(); ++i)
        empty << QString();
    shown->setImagePaths(empty, index);
    shown->showOver(getMainWindow());
}

void KXTools::onShowImage()
{
    FileMessage *message = currentMessage();
    if (!message)
        return;
    refreshFileState(message);
    const int index = g_viewer->currentIndex();
    if (QFileInfo::exists(message->localPath()) && !message->localPath().isEmpty()) {
        g_viewer->showProgress(-1);
        g_viewer->setPathAt(index, message->localPath());
        return;
    }
    const QString preview = message->thumb1000LocalPath();
    if (!preview.isEmpty() && !QImage(preview).isNull()) {
        g_viewer->showProgress(-1);
        g_viewer->setPathAt(index, preview);
        g_viewer->setSourceSize(message->size());
        return;
    }
    const std::shared_ptr<TaskItem> task = downloadMsgThumbImage(message);
    g_viewer->showProgress(task ? int(task->progress.load()) : 0);
}

void KXTools::onViewSourceImage()
{
    FileMessage *message = currentMessage();
    if (!message)
        return;
    refreshFileState(message);
    if (message->fileState() == FileMessage::FileLocal) {
        g_viewer->showProgress(-1);
        g_viewer->setPathAt(g_viewer->currentIndex(), message->localPath());
        return;
    }
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(message->getID());
    if (!task)
        downloadMessageFile(message);
    g_viewer->showProgress(task ? int(task->progress.load()) : 0);
}

void KXTools::onDownloadProgress(const KXFileInfo &file, unsigned percent)
{
    FileMessage *message = currentMessage();
    if (!message || !g_viewer->isVisible())
        return;
    const QString id = message->getID();
    if (file.m_keyId != id && file.m_keyId != id + kThumbSuffix)
        return;
    g_viewer->showProgress(int(percent));
    const bool largeOriginal = file.m_keyId == id && message->size() > kLargeImageBytes - 1;
    if (largeOriginal || g_waitingForUpdate.exchange(true))
        return;
    // The partial preview is drawn on the pool from values and handed back
    // queued, shown only while the viewer still shows that message (a
    // temporary one is freed when other images are shown); at most one
    // redraw is in flight, with a pause after it.
    const PreviewSource source = previewSourceOf(message);
    runOnPool([message, id, source] {
        const QImage image = drawPreview(source);
        callOnGuiThread([message, id, image] {
            if (g_viewer && currentMessage() == message && message->getID() == id)
                g_viewer->setViewImage(image);
        });
        QThread::msleep(600);
        g_waitingForUpdate = false;
    });
}

void KXTools::onDownloadFinished(const KXFileInfo &file, unsigned code)
{
    FileMessage *message = currentMessage();
    if (!message || !g_viewer->isVisible() || file.m_msgId != message->getID())
        return;
    g_viewer->showProgress(-1);
    if (code == 200)
        g_viewer->updateViewImage();
}
