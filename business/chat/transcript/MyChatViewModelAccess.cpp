/*
 * Answers questions about a transcript item, such as its avatar, name, organisation and send
 * status, by finding its message anew on each call. messageOf() takes the item's message id to the
 * session or, without one, to the context service. getNick() and getOrganAbbr() prefer what the
 * message carries and then ask for the sender through senderUser(); missing data ends in a default
 * value, not an error.
 */
#include "business/chat/transcript/MyChatViewModelAccess.h"

#include "business/constants/KXBusiStatics.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/CKXChatViewItem.h"

#include <QFileInfo>

namespace {

const QString kServiceSender = QStringLiteral("service");
const QString kServiceAvatar = QStringLiteral(":/Resources/msgpage/serviceHead.png");

KXUser *myself()
{
    IContextService *service = contextService();
    return service ? service->GetMySelf() : nullptr;
}

bool isOwnSender(const QString &sender)
{
    KXUser *self = myself();
    return self && sender == self->getID();
}

// The own user comes from GetMySelf() and others from GetUser(). The result can be null, so
// callers check it.
KXUser *senderUser(const QString &sender)
{
    if (isOwnSender(sender))
        return myself();
    IContextService *service = contextService();
    return service && !sender.isEmpty() ? service->GetUser(sender) : nullptr;
}

} // namespace

MyChatViewModelAccess::MyChatViewModelAccess(const QString &sessionId)
    : m_sessionId(sessionId)
    , m_session(nullptr)
{
}

MyChatViewModelAccess::MyChatViewModelAccess(ChatSession *session)
    : m_session(session)
{
}

KXMessage *MyChatViewModelAccess::messageOf(CKXChatViewItem *item) const
{
    if (!item)
        return nullptr;
    // A session given at construction takes precedence; the constructor with an id leaves it null,
    // which selects the context service below.
    if (m_session)
        return m_session->getMessage(item->getMsgID());
    IContextService *service = contextService();
    return service ? service->GetKXMessage(m_sessionId, item->getMsgID()) : nullptr;
}

QString MyChatViewModelAccess::getAvatar(CKXChatViewItem *item)
{
    KXMessage *message = messageOf(item);
    if (!message)
        return PERSON_SMALL_AVATAR;
    const QString sender = message->getSenderId();
    // Tested before any user lookup; the picture is a built-in resource and skips the file checks
    // below.
    if (sender == kServiceSender)
        return kServiceAvatar;
    KXUser *user = senderUser(sender);
    const QString path = user ? user->getAvatar() : QString();
    const QFileInfo file(path);
    // A file of zero bytes holds no picture, so it gets the default avatar just like a missing
    // one.
    if (path.isEmpty() || !file.exists() || file.size() == 0)
        return PERSON_SMALL_AVATAR;
    return path;
}

bool MyChatViewModelAccess::isAvatarActive(CKXChatViewItem *)
{
    return true;
}

QString MyChatViewModelAccess::getNick(CKXChatViewItem *item)
{
    KXMessage *message = messageOf(item);
    if (!message)
        return QString();
    // The cast is unchecked, so the messages found here must be ChatMessage objects.
    const QString nick = static_cast<ChatMessage *>(message)->senderNick();
    // The nick in the message wins over the user's name, so two messages of one sender can show
    // different names.
    if (!nick.isEmpty())
        return nick;
    const QString sender = message->getSenderId();
    if (sender == kServiceSender)
        return QStringLiteral("客服");
    KXUser *user = senderUser(sender);
    return user ? user->getName() : QString();
}

QString MyChatViewModelAccess::getOrganAbbr(CKXChatViewItem *item)
{
    KXMessage *message = messageOf(item);
    if (!message)
        return QString();
    const QString abbr = static_cast<ChatMessage *>(message)->organAbbr();
    if (!abbr.isEmpty())
        return abbr;
    // The service sender has no special case here, unlike in getNick(), and is looked up like
    // other senders.
    KXUser *user = senderUser(message->getSenderId());
    return user ? user->getOrgsName() : QString();
}

QString MyChatViewModelAccess::getTitlePrefix(CKXChatViewItem *)
{
    return QString();
}

int MyChatViewModelAccess::getSendStatus(CKXChatViewItem *item)
{
    KXMessage *message = messageOf(item);
    // Here -1 stands for an item whose message was not found.
    return message ? int(message->getSendStatus()) : -1;
}
