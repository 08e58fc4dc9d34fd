/*
 * Turns what the chat page hands over into text, picture and file messages and passes them on. The
 * builders fill in only the content and the session; stamp() must follow before storeAndSend(),
 * and send() does both in that order. From storeAndSend() a plain message goes to the context and
 * then to the IM account, while a file-like one starts its upload and leaves its sending to
 * ChatPendingUploads. sendAgain() takes the same two roads for a message that is already stored,
 * without adding it to the context again.
 */
#include "business/conversation/MessageSender.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatMessageFiles.h"
#include "business/conversation/ChatPendingUploads.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/ImageMessage.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/TextMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IImAccountService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXOssInterface.h"

#include <QFileInfo>
#include <QImage>

#include <utility>

namespace MessageSenderLocal {

// Saves a copy fitted into side x side next to the object's cache files and
// returns its path; the file itself when it already fits or cannot be read.
// A copy that cannot be saved still names its path.
QString scaledCopy(const QString &path, const QImage &image, int side, const QString &name)
{
    if (image.isNull() || (image.width() <= side && image.height() <= side))
        return path;
    const QString target = KXOssInterface::GetInstance()->getLocalPath(name);
    // The aspect ratio is kept, so only the longer side reaches the limit: 1600 x 1200 with side
    // 800 is saved as 800 x 600.
    image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(target);
    return target;
}

} // namespace MessageSenderLocal

MessageSender::MessageSender(QString sessionId, IContextService *context, ImAccount im)
    : m_sessionId(std::move(sessionId))
    , m_context(context)
    , m_im(std::move(im))
{
}

QString MessageSender::ownId() const
{
    // Empty while the context has no own user; the upload keys and message ids are then built on
    // an empty id.
    KXUser *self = m_context->GetMySelf();
    return self ? self->getID() : QString();
}

MessageSender::FileCheck MessageSender::checkFile(const QString &path)
{
    const QFileInfo info(path);
    // Tested before the size, since QFileInfo gives size 0 for a file that does not exist and it
    // would pass for an empty one.
    if (path.isEmpty() || !info.exists())
        return FileCheck::Missing;
    if (info.size() == 0)
        return FileCheck::Empty;
    return info.size() > kMaxFileSize ? FileCheck::TooLarge : FileCheck::Sendable;
}

KXMessage MessageSender::textMessage(const QString &text) const
{
    TextMessage message;
    message.setSessionId(m_sessionId);
    message.setText(text);
    return message;
}

KXMessage MessageSender::pictureMessage(const QString &path, int side) const
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The one key is both the message's url and the stem of the scaled copy's name, which ties the
    // copy to the object.
    const QString key = makeMessageUploadKey(ownId(), suffix);
    const QImage image(path);
    ImageMessage message;
    message.setSessionId(m_sessionId);
    // A file that cannot be read as an image gives a null QImage, so the message then carries 0 x
    // 0.
    message.setPicWidth(unsigned(qMax(0, image.width())));
    message.setPicHeight(unsigned(qMax(0, image.height())));
    message.setSize(int(info.size()));
    message.setExt(suffix);
    message.setUrl(key);
    message.setLocalPath(path);
    // The name carries the box and not the real size of the copy: side 170 and suffix png give
    // "<key>@170w_170h.png", also for a picture that is not square.
    const QString scaledName = key + QStringLiteral("@%1w_%2h.%3").arg(side).arg(side).arg(suffix);
    const QString scaled = MessageSenderLocal::scaledCopy(path, image, side, scaledName);
    // The side decides which field names the copy; any side but kPreviewSide counts as the large
    // view.
    if (side == kPreviewSide)
        message.setThumbLocalPath(scaled);
    else
        message.setThumb1000LocalPath(scaled);
    return message;
}

KXMessage MessageSender::fileMessage(const QString &path) const
{
    const QFileInfo info(path);
    FileMessage message;
    message.setSessionId(m_sessionId);
    message.setLocalPath(path);
    message.setName(info.fileName());
    // An int holds every size checkFile() lets through, at most 20971520 bytes.
    message.setSize(int(info.size()));
    message.setExt(info.suffix());
    return message;
}

void MessageSender::stamp(KXMessage &message) const
{
    const QString me = ownId();
    message.setID(me + QLatin1Char('_') + KXUtils::createObjGuid());
    message.setSenderId(me);
    message.setSendStatus(KXMessage::Sending);
}

void MessageSender::storeAndSend(KXMessage &message) const
{
    // Returns without calling the IM account: the peer must not get a message whose file is still
    // uploading.
    if (isFileMessage(&message)) {
        startMessageUpload(&message);
        ChatPendingUploads::instance()->add(message);
        m_context->OnAddMessage(message, true);
        return;
    }
    m_context->OnAddMessage(message, true);
    if (std::shared_ptr<IImAccountService> im = m_im())
        im->SendIMMessage(m_sessionId, message);
}

void MessageSender::send(KXMessage message) const
{
    stamp(message);
    storeAndSend(message);
}

void MessageSender::sendAgain(KXMessage *message) const
{
    // The id and the sender stay as they were, so this is the same message going again and not a
    // new one.
    message->setSendStatus(KXMessage::Sending);
    if (isFileMessage(message)) {
        // Its waiting entry may be gone (sent before a restart, or its upload
        // failed while nothing could send it): without one the upload would
        // end well and nothing would send the message.
        startMessageUpload(message);
        ChatPendingUploads::instance()->add(*message);
        return;
    }
    if (std::shared_ptr<IImAccountService> im = m_im())
        im->SendIMMessage(m_sessionId, *message);
}

void MessageSender::sendStickRequest(const QString &ownBuId, const QString &ownNick) const
{
    NoticeMessage notice;
    // Does not go through stamp(): the id and the sender come from ownBuId, which the caller
    // passes, and the time is set here.
    notice.setID(ownBuId + QLatin1Char('_') + KXUtils::createObjGuid());
    notice.setSenderId(ownBuId);
    notice.setSessionId(m_sessionId);
    notice.setTime(KXUtils::getCurrentTimestamp());
    notice.setSubtype(NoticeMessage::All);
    notice.setText(QStringLiteral("%1请求对方置顶聊天").arg(ownNick));
    notice.setBusinessType(QStringLiteral("stickRoom"));
    if (std::shared_ptr<IImAccountService> im = m_im())
        im->SendIMMessage(m_sessionId, notice);
}
