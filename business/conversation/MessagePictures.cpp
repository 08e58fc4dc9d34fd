/*
 * Fetches the pictures of image messages and shows them in one shared viewer, whose index points
 * into a list of messages kept beside it. A picture without a local preview needs its size first,
 * since the size decides between a reduced preview and the original; then a download is queued.
 * The store's events come back with a task key or message id and touch the viewer only if they
 * belong to the message on display. The viewer, its messages and the pending size requests are
 * shared state of the GUI thread, while drawing on the pool works from copied values.
 */
#include "business/conversation/MessagePictures.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/IImageViewer.h"
#include "business/services/ReadAnswer.h"
#include "business/services/Written.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXFileInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"
#include "support/kx_base/GuiThreadCall.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QThread>

#include <atomic>

namespace MessagePicturesLocal {

// A file of 81920 bytes or more counts as large and is previewed through a reduced copy; one of
// 81919 bytes is fetched whole.
constexpr int kLargeImageBytes = 81920;
constexpr int kPreviewSide = 800;
const QString kThumbSuffix = QStringLiteral("_thumbnail1000");
// Image messages whose size is being asked for, by id (GUI thread only).
QSet<QString> g_sizeRequests;

QString previewUrl(const QString &url)
{
    return url + QStringLiteral("@%1w_%1h.jpg").arg(kPreviewSide);
}

MessagePictures::ViewerFactory g_viewerFactory;
IImageViewer *g_viewer = nullptr;
// Entry i is the message behind the viewer's picture i. The list may hold borrowed messages or
// temporary ones owned here, told apart by the "isTemp" mark.
QList<FileMessage *> g_viewMessages;
std::atomic_bool g_waitingForUpdate{false};
QObject *g_viewerContext = nullptr; // receives the store's events and queued calls

// Only marked messages are deleted, through the type they were created as; the others belong
// elsewhere. The list is emptied in either case, so a later lookup finds no freed pointer.
void deleteTemporaryMessages()
{
    for (FileMessage *message : qAsConst(g_viewMessages)) {
        if (message->getTempParam(QStringLiteral("isTemp")).toBool())
            delete static_cast<ImageMessage *>(message);
    }
    g_viewMessages.clear();
}

// The viewer is made on first use and kept until release(). The event connections hang on a
// context object that release() leaves alone, so a viewer made later reuses them and no event is
// handled twice.
IImageViewer *viewer()
{
    if (g_viewer || !g_viewerFactory)
        return g_viewer;
    g_viewer = g_viewerFactory();
    if (!g_viewerContext) {
        g_viewerContext = new QObject;
        const KXOssEvent *events = KXOssInterface::GetInstance()->eventObject();
        QObject::connect(events, &KXOssEvent::DownloadProcess, g_viewerContext,
                         [](const KXFileInfo &file, uint percent) {
                             MessagePictures::onDownloadProgress(file, percent);
                         });
        QObject::connect(events, &KXOssEvent::DownloadFinished, g_viewerContext,
                         [](const KXFileInfo &file, uint code) { MessagePictures::onDownloadFinished(file, code); });
    }
    return g_viewer;
}

// Null without a viewer or for an index outside the list. A non-null result therefore also proves
// that g_viewer is set, and the event handlers rely on that.
FileMessage *currentMessage()
{
    if (!g_viewer)
        return nullptr;
    const int index = g_viewer->currentIndex();
    return index >= 0 && index < g_viewMessages.size() ? g_viewMessages.at(index) : nullptr;
}

} // namespace MessagePicturesLocal

// A null result means there is no task to follow, not that something failed: the preview may exist
// already, the size may still be on its way, or the download may have been queued just now.
std::shared_ptr<TaskItem> MessagePictures::downloadMsgThumbImage(FileMessage *message)
{
    if (!message)
        return nullptr;
    const QString preview = message->thumb1000LocalPath();
    if (!preview.isEmpty() && QFileInfo::exists(preview))
        return nullptr;
    ImageMessage *image = static_cast<ImageMessage *>(message);
    // Zero stands for a size not known yet. Going on with 0 bytes would pass for a small picture
    // and fetch the original whole.
    if (image->size() == 0 || image->picWidth() == 0) {
        requestImageSize(image);
        return nullptr;
    }
    return downloadSizedImage(image);
}

void MessagePictures::requestImageSize(FileMessage *message)
{
    const QString id = message->getID();
    // A picture still to be fetched shows as downloading meanwhile.
    if (message->fileState() == FileMessage::FileNone)
        message->setFileState(FileMessage::FileDownloading);
    // A second call while the first request is pending ends here. The answer removes the id, so a
    // later call can ask again.
    if (MessagePicturesLocal::g_sizeRequests.contains(id))
        return;
    MessagePicturesLocal::g_sizeRequests.insert(id);
    // The size is asked for on the pool and written back on the GUI thread,
    // so the message is never written from the pool. The message is looked
    // up again there: the conversation or the viewer may have let it go.
    const QString sessionId = message->getSessionId();
    const QString url = message->url();
    // Without its size the picture is fetched all the same: its download
    // says whether it comes, where the picture shows.
    const auto sized = [message, id, sessionId](const ImageInfo *info) {
        MessagePicturesLocal::g_sizeRequests.remove(id);
        FileMessage *target = nullptr;
        // The filed message comes first. Otherwise the captured pointer counts only if the
        // viewer's list still holds it, which is tested before it is read; the id then rules out a
        // new message at the same address.
        if (KXMessage *filed = contextService()->GetKXMessage(sessionId, id))
            target = static_cast<FileMessage *>(filed);
        else if (MessagePicturesLocal::g_viewMessages.contains(message) && message->getID() == id)
            target = message;
        if (!target)
            return;
        auto *image = static_cast<ImageMessage *>(target);
        // A null info stands for a failed request: the old size stays, and where that is 0 the
        // original is fetched instead of the preview.
        if (info) {
            image->setSize(int(info->fileSize));
            image->setPicWidth(info->width);
            image->setPicHeight(info->height);
            if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
                persistence->SaveMessage(*image);
        }
        downloadSizedImage(image);
    };
    ReadAnswer::handedOn([sized](const WriteVerdict &) { sized(nullptr); })
            .fetch(
                    [url] {
                        const ImageInfo info = KXOssInterface::GetInstance()->getImageInfo(url);
                        // The store's information names a format; nothing read names none.
                        const bool read = !info.format.isEmpty() || info.width > 0 || info.height > 0;
                        return Written<ImageInfo>{read ? WriteVerdict::agreed() : WriteVerdict::noAnswer(), info};
                    },
                    [sized](const Written<ImageInfo> &info) { sized(&info.value); },
                    [](const Written<ImageInfo> &) {});
}

std::shared_ptr<TaskItem> MessagePictures::downloadSizedImage(FileMessage *message)
{
    ImageMessage *image = static_cast<ImageMessage *>(message);
    KXOssInterface *store = KXOssInterface::GetInstance();
    const QString id = message->getID();
    // The two downloads of a large picture have separate task keys: for message "42" the original
    // uses "42" and the preview "42_thumbnail1000". They can exist side by side, and the progress
    // handler tells them apart by key.
    if (image->size() >= MessagePicturesLocal::kLargeImageBytes) {
        std::shared_ptr<TaskItem> task = store->getTaskItem(id + MessagePicturesLocal::kThumbSuffix);
        if (!task) {
            const QString local = store->getLocalPath(MessagePicturesLocal::previewUrl(image->url()));
            if (local.isEmpty())
                return nullptr;
            // The path is stored before the task is added, because drawing looks for the partly
            // loaded file beside it.
            message->setThumb1000LocalPath(local);
            message->setFileState(FileMessage::FileDownloading);
            KXFileInfo file;
            file.m_localPath = local;
            file.m_msgId = id;
            file.m_keyId = id + MessagePicturesLocal::kThumbSuffix;
            file.m_url = MessagePicturesLocal::previewUrl(image->url());
            store->AddTask(file, TaskDownload, TaskPriorNormal);
        }
        return task;
    }
    std::shared_ptr<TaskItem> task = store->getTaskItem(id);
    if (!task)
        downloadMessageFile(message);
    // For a small picture the original serves as its own preview, so drawing needs no separate
    // case.
    message->setThumb1000LocalPath(message->localPath());
    return task;
}

namespace MessagePicturesLocal {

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

// Layers are tried in turn: the thumbnail stretched over the canvas, the part of the preview
// loaded so far, and the complete preview, which replaces the canvas altogether. A layer that
// cannot be read is passed over.
QImage drawPreview(const PreviewSource &source)
{
    QSize size = source.size;
    // The size is fitted into 800 by 800, so 4000 by 3000 becomes 800 by 600. Smaller sizes grow:
    // 400 by 200 becomes 800 by 400.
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
        // The conversion gives both images the same 32-bit pixels; without it the QRgb pointers
        // below could misread the rows.
        const QImage partial = QImage(preview + QStringLiteral(".temp")).convertToFormat(QImage::Format_ARGB32);
        if (!partial.isNull()) {
            const int width = qMin(partial.width(), canvas.width());
            const int height = qMin(partial.height(), canvas.height());
            for (int y = 0; y < height; ++y) {
                const QRgb *from = reinterpret_cast<const QRgb *>(partial.constScanLine(y));
                QRgb *to = reinterpret_cast<QRgb *>(canvas.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    // Opaque mid-grey is not copied, so the thumbnail stays visible where the
                    // partial file yields only that colour.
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

} // namespace MessagePicturesLocal

// Draws on the calling thread, whereas the progress handler moves the drawing step to the pool.
QImage MessagePictures::loadMsgImage(FileMessage *message)
{
    return MessagePicturesLocal::drawPreview(MessagePicturesLocal::previewSourceOf(message));
}

void MessagePictures::setImageViewerFactory(ViewerFactory factory)
{
    MessagePicturesLocal::g_viewerFactory = std::move(factory);
}

void MessagePictures::showImages(const QStringList &paths, int index)
{
    QList<FileMessage *> messages;
    // Each path doubles as message id and address. One that exists on disk is its own local file;
    // for another the store names the local place. The mark hands the message to
    // deleteTemporaryMessages().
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

void MessagePictures::showImages(const QList<FileMessage *> &messages, int index)
{
    // Old temporary messages must go before the list is replaced, or their pointers would be lost.
    // The new list is in place before the viewer gets its paths, so an index it reports already
    // finds its message.
    MessagePicturesLocal::deleteTemporaryMessages();
    MessagePicturesLocal::g_viewMessages = messages;
    IImageViewer *shown = MessagePicturesLocal::viewer();
    if (!shown)
        return;
    // Blank paths only give the viewer the number of pictures; onShowImage() fills in the path of
    // the current one.
    QStringList empty;
    for (int i = 0; i < messages.size(); ++i)
        empty << QString();
    shown->setImagePaths(empty, index);
    shown->showOver(getMainWindow());
}

void MessagePictures::onShowImage()
{
    FileMessage *message = MessagePicturesLocal::currentMessage();
    IImageViewer *const shown = MessagePicturesLocal::g_viewer;
    if (!message)
        return;
    refreshFileState(message);
    const int index = shown->currentIndex();
    if (QFileInfo::exists(message->localPath()) && !message->localPath().isEmpty()) {
        shown->showProgress(-1);
        shown->setPathAt(index, message->localPath());
        return;
    }
    const QString preview = message->thumb1000LocalPath();
    // Loading the preview proves that it can be read, which its mere existence would not. The
    // source size is passed on here because the preview stands in for the original.
    if (!preview.isEmpty() && !QImage(preview).isNull()) {
        shown->showProgress(-1);
        shown->setPathAt(index, preview);
        shown->setSourceSize(message->size());
        return;
    }
    const std::shared_ptr<TaskItem> task = downloadMsgThumbImage(message);
    shown->showProgress(task ? int(task->progress.load()) : 0);
}

void MessagePictures::onViewSourceImage()
{
    FileMessage *message = MessagePicturesLocal::currentMessage();
    IImageViewer *const shown = MessagePicturesLocal::g_viewer;
    if (!message)
        return;
    refreshFileState(message);
    if (message->fileState() == FileMessage::FileLocal) {
        shown->showProgress(-1);
        shown->setPathAt(shown->currentIndex(), message->localPath());
        return;
    }
    // The original's task is looked up under the bare id, so a preview still loading does not
    // count and the original is requested besides.
    std::shared_ptr<TaskItem> task = KXOssInterface::GetInstance()->getTaskItem(message->getID());
    if (!task)
        downloadMessageFile(message);
    shown->showProgress(task ? int(task->progress.load()) : 0);
}

void MessagePictures::onDownloadProgress(const KXFileInfo &file, unsigned percent)
{
    FileMessage *message = MessagePicturesLocal::currentMessage();
    IImageViewer *const shown = MessagePicturesLocal::g_viewer;
    if (!message || !shown->isVisible())
        return;
    const QString id = message->getID();
    if (file.m_keyId != id && file.m_keyId != id + MessagePicturesLocal::kThumbSuffix)
        return;
    shown->showProgress(int(percent));
    // For a large original only the percentage is shown, since drawing reads the preview's path.
    // This test must come before exchange(): returning after the flag was set would leave it set,
    // and no redraw would start again.
    const bool largeOriginal = file.m_keyId == id && message->size() > MessagePicturesLocal::kLargeImageBytes - 1;
    if (largeOriginal || MessagePicturesLocal::g_waitingForUpdate.exchange(true))
        return;
    // The partial preview is drawn on the pool from values and handed back
    // queued, shown only while the viewer still shows that message (a
    // temporary one is freed when other images are shown); at most one
    // redraw is in flight, with a pause after it.
    const MessagePicturesLocal::PreviewSource source = MessagePicturesLocal::previewSourceOf(message);
    runOnPool([message, id, source] {
        const QImage image = MessagePicturesLocal::drawPreview(source);
        callOnGuiThread([message, id, image] {
            IImageViewer *const shown = MessagePicturesLocal::g_viewer;
            if (shown && MessagePicturesLocal::currentMessage() == message && message->getID() == id)
                shown->setViewImage(image);
        });
        // The flag is cleared after the pause, so redraws start at least 600 ms apart however
        // often progress is reported.
        QThread::msleep(600);
        MessagePicturesLocal::g_waitingForUpdate = false;
    });
}

// Matching by message id instead of task key lets the preview and the original end here alike.
// Progress is ended whatever the code, but the picture is reloaded only on 200, the HTTP success
// status.
void MessagePictures::onDownloadFinished(const KXFileInfo &file, unsigned code)
{
    FileMessage *message = MessagePicturesLocal::currentMessage();
    IImageViewer *const shown = MessagePicturesLocal::g_viewer;
    if (!message || !shown->isVisible() || file.m_msgId != message->getID())
        return;
    shown->showProgress(-1);
    if (code == 200)
        shown->updateViewImage();
}

// Resetting the pointer lets a redraw still queued find no viewer and do nothing; the next
// showImages() makes a new one.
void MessagePictures::release()
{
    MessagePicturesLocal::deleteTemporaryMessages();
    delete MessagePicturesLocal::g_viewer;
    MessagePicturesLocal::g_viewer = nullptr;
}
