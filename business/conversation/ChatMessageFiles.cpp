/*
 * Keeps the file fields of a message in step with the disk and the object store, and queues the
 * transfers that bring a file in or send it out. hasLocalFile() settles the path,
 * refreshFileState() builds the state on it, and downloadMessageFile() calls both before it queues
 * a file message's download. Running tasks are looked up by message id, so downloads are queued
 * under that id; a preview is looked up under the id with a suffix. The only state kept here
 * between calls is the last stamp used for upload keys.
 */
#include "business/conversation/ChatMessageFiles.h"

#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/MessagePictures.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXFileInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXOssInterface.h"
#include "platform/services/TaskItem.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <mutex>

namespace {

const QString kThumbSuffix = QStringLiteral("_thumbnail1000");

bool fileHasContent(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file of 0 bytes counts as missing, so downloadMessageFile() can fetch it again.
    return info.exists() && info.isFile() && info.size() > 0;
}

void applyTask(FileMessage *file, const std::shared_ptr<TaskItem> &task)
{
    // A null task means that the store has nothing under that key, which resets the state to
    // FileNone and the progress to 0.
    file->setFileState(task ? FileMessage::FileDownloading : FileMessage::FileNone);
    file->setFileProgress(task ? unsigned(task->progress.load()) : 0u);
}

// A millisecond stamp that never repeats in this process: two uploads in one
// millisecond must not share a key.
quint64 uniqueMillis()
{
    static std::mutex mutex;
    static quint64 last = 0;
    std::lock_guard<std::mutex> locker(mutex);
    quint64 now = KXUtils::getCurrentTimestamp();
    // Covers equal stamps as well as a clock that was set back: with last at 1000, a clock at 1000
    // or at 990 gives 1001. The lock makes reading and updating last one step for callers on
    // different threads.
    if (now <= last)
        now = last + 1;
    last = now;
    return now;
}

} // namespace

bool hasLocalFile(KXMessage *message)
{
    if (!message)
        return false;
    FileMessage *file = static_cast<FileMessage *>(message);
    // Only an empty path is filled in. A path already set is kept even when its file is gone, and
    // the check below then yields false.
    if (file->localPath().isEmpty() && !file->url().isEmpty())
        file->setLocalPath(KXOssInterface::GetInstance()->getLocalPath(file->url()));
    return fileHasContent(file->localPath());
}

void refreshFileState(KXMessage *message)
{
    if (!isFileMessage(message))
        return;
    FileMessage *file = static_cast<FileMessage *>(message);
    const bool present = hasLocalFile(message);
    if (present) {
        // Size and extension found on disk replace those the message brought along.
        const QFileInfo info(file->localPath());
        file->setSize(int(info.size()));
        file->setExt(info.suffix());
        file->setFileState(FileMessage::FileLocal);
    } else {
        applyTask(file, KXOssInterface::GetInstance()->getTaskItem(message->getID()));
    }
    // For a picture that is still downloading the preview decides. Once the preview has content
    // the picture shows as local; otherwise state and progress come from the preview's own task,
    // looked up as "m1_thumbnail1000" for message "m1".
    if (file->fileState() == FileMessage::FileDownloading && isImageMessage(message)
        && !file->thumb1000LocalPath().isEmpty()) {
        if (fileHasContent(file->thumb1000LocalPath()))
            file->setFileState(FileMessage::FileLocal);
        else
            applyTask(file, KXOssInterface::GetInstance()->getTaskItem(message->getID() + kThumbSuffix));
    }
    if (message->getType() == KXMessageType::Audio)
        file->setAudioState(present ? 1 : 0);
}

void downloadMessageFile(KXMessage *message)
{
    if (!message)
        return;
    KXOssInterface *store = KXOssInterface::GetInstance();
    ChatMessage *chat = static_cast<ChatMessage *>(message);
    if (message->getType() == KXMessageType::GoodsLink) {
        const QString image = chat->linkImg();
        const QString local = store->getLocalPath(image);
        // Here an existing file is enough to stop, whatever its size, and the message's file state
        // is not touched.
        if (image.isEmpty() || local.isEmpty() || QFileInfo::exists(local))
            return;
        KXFileInfo info;
        info.m_keyId = message->getID();
        info.m_msgId = message->getID();
        info.m_url = image;
        info.m_localPath = local;
        store->AddTask(info, TaskDownload, TaskPriorNormal);
        return;
    }
    if (!isFileMessage(message))
        return;
    refreshFileState(message);
    // The refresh above comes first, so that a file already on disk is marked local before the
    // request is dropped here.
    if (hasLocalFile(message))
        return;
    FileMessage *file = static_cast<FileMessage *>(message);
    const QString local = store->getLocalPath(file->url());
    if (local.isEmpty())
        return; // no address, or one that would leave the file tree
    file->setFileState(FileMessage::FileDownloading);
    KXFileInfo info;
    info.m_keyId = message->getID();
    info.m_msgId = message->getID();
    info.m_url = file->url();
    info.m_localPath = local;
    store->AddTask(info, TaskDownload, message->getType() == KXMessageType::Audio ? TaskPriorHigh : TaskPriorNormal);
    // The message is saved only when its path changes, so a repeated download to the same place
    // does not write it again. Without a persistence service the new path stays in memory only.
    if (local != file->localPath()) {
        file->setLocalPath(local);
        if (IDataPersitenceService *persistence = KXPlatform::instance()->getDataPersistence())
            persistence->SaveMessage(*message);
    }
}

void loadImageThumb(KXMessage *message)
{
    if (!isImageMessage(message))
        return;
    // Called for its side effect of filling an empty "localPath"; the result does not matter here.
    hasLocalFile(message);
    MessagePictures::downloadMsgThumbImage(static_cast<FileMessage *>(message));
}

QString makeMessageUploadKey(const QString &ownId, const QString &ext)
{
    const quint64 stamp = uniqueMillis();
    // The number runs from 0 to 9999 and is padded to four digits: id "u1", stamp 1000, number 7
    // and "png" give "message/u1_1000_0007.png".
    const int random = int(QRandomGenerator::global()->bounded(10000));
    return QStringLiteral("message/%1_%2_%3.%4")
        .arg(ownId)
        .arg(stamp)
        .arg(random, 4, 10, QLatin1Char('0'))
        .arg(ext);
}

void startMessageUpload(KXMessage *message)
{
    if (!isFileMessage(message))
        return;
    FileMessage *file = static_cast<FileMessage *>(message);
    file->setFileState(FileMessage::FileUploading);
    // An address already set is reused, so a repeated upload goes to the same key. The key has to
    // be in the message before m_url takes it over below.
    if (file->url().isEmpty()) {
        KXUser *self = contextService()->GetMySelf();
        file->setUrl(makeMessageUploadKey(self ? self->getID() : QString(), file->ext()));
    }
    KXFileInfo info;
    info.setFile(file->localPath());
    info.m_msgId = message->getID();
    info.m_url = file->url();
    KXOssInterface::GetInstance()->AddTask(info, TaskUpload, TaskPriorNormal);
}
