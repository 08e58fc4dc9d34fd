/*
 * Holds messages back until their file is uploaded, then completes the picture data and passes
 * them to the IM account. add() stores a copy by message id, and onUploadFinished() finds it again
 * by m_msgId, so the upload must carry the same id. The constructor registers for the finished
 * event, which means that instance() must have been called before an upload ends for it to be
 * noticed.
 */
#include "business/conversation/ChatPendingUploads.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ImageMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXOssInterface.h"

#include <QFile>
#include <QImageReader>

namespace {

constexpr uint kChatPendingUploadsUploadDone = 200;

} // namespace

ChatPendingUploads *ChatPendingUploads::instance()
{
    static ChatPendingUploads *uploads = new ChatPendingUploads;
    return uploads;
}

ChatPendingUploads::ChatPendingUploads()
{
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(onUploadFinished(KXFileInfo, uint)),
                                                 RegisterUploadFinished);
}

void ChatPendingUploads::add(const KXMessage &message)
{
    // Assignment copies the parameters; a copy construction would share them
    // with the caller's message.
    KXMessage copy;
    copy = message;
    // Adding the same id again replaces the earlier copy.
    m_pending.insert(message.getID(), copy);
}

bool ChatPendingUploads::contains(const QString &messageId) const
{
    return m_pending.contains(messageId);
}

void ChatPendingUploads::onUploadFinished(const KXFileInfo &file, uint ret)
{
    if (ret != kChatPendingUploadsUploadDone)
        return;
    const auto entry = m_pending.constFind(file.m_msgId);
    if (entry == m_pending.constEnd())
        return;
    KXMessage message;
    // Assigned for the same reason as in add(): the changes below must not reach the pending
    // entry.
    message = entry.value();
    if (isImageMessage(&message)) {
        auto *image = static_cast<ImageMessage *>(&message);
        const QString target = KXOssInterface::GetInstance()->getLocalPath(file.m_url);
        // QFile::copy() does not overwrite, so with an existing target or a failed copy the
        // message keeps its earlier path.
        if (!target.isEmpty() && file.m_localPath != target && QFile::copy(file.m_localPath, target))
            image->setLocalPath(target);
        QImageReader reader(file.m_localPath);
        const QSize size = reader.size();
        if (size.isValid()) {
            image->setPicWidth(unsigned(size.width()));
            image->setPicHeight(unsigned(size.height()));
        }
    }
    std::shared_ptr<IImAccountService> im = KXPlatform::instance()->getImAccountService();
    if (!im) {
        // Nothing can send it now: it shows failed and stays pending, so that
        // sending it again uploads and sends it.
        message.setSendStatus(KXMessage::SendFailed);
        contextService()->OnUpdateMessage(message);
        return;
    }
    // Removed before sending, so that a second finished event for this id finds nothing to send.
    // The message is a separate copy and outlives the entry.
    m_pending.remove(file.m_msgId);
    im->SendIMMessage(message.getSessionId(), message);
}
