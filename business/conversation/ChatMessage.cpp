/*
 * Turns named getters and setters into look-ups in the message's parameter store, so that the
 * class holds no state of its own. Content getters go through getParam(), which tries two groups,
 * and content setters through setContentParam(), which picks the full name; the local and
 * sender-card fields use getLocalParam() and setLocalParam() and see one group only. The read
 * state is worked out from the comma-separated id lists roommates() and readmates(). The free
 * functions at the end accept a null message and answer false for it.
 */
#include "business/conversation/ChatMessage.h"

#include "business/constants/KXBusiConstants.h"
#include "business/context/ContextService.h"
#include "business/services/KXBusiUtils.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"

#include <QHash>

namespace {

// Serves as group name and as key prefix. knownContentKeys() joins it with "_" and a field name,
// and the result must equal the name the platform forms from group and key, or getParam() would
// not find what setContentParam() wrote.
const QString kContent = QStringLiteral("business_content");
const QString kBusiness = QStringLiteral("business");
// The position is the number callers use and the text is what gets stored, so "own" reads as 1. A
// further name also needs the bound 4 in subtype() and setSubtype() raised.
const char *const kDisplayNames[] = {"all", "own", "other", "none"};

QStringList splitIds(const QString &ids)
{
    // Empty parts are skipped, so an empty list gives no ids instead of one empty id, and "7,,9"
    // gives two.
    return ids.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool containsId(const QString &list, const QString &id)
{
    // The added commas make only whole ids match: "12" is not found in "112,3", because ",112,3,"
    // does not contain ",12,".
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QLatin1Char(',') + id + QLatin1Char(','));
}

} // namespace

namespace ChatMessageLocal {

// Full parameter names of the content fields the client knows, made once:
// a history page sets them on every message, and a name joined per message
// costs an allocation that the message then keeps as its key.
const QHash<QString, QString> &knownContentKeys()
{
    static const QHash<QString, QString> keys = [] {
        const char *const names[] = {
            "text", "url", "ext", "size", "name", "subtype", "picWidth", "picHeight",
            "audioLength", "businessType", "linkNo", "msgKey", "roomId", "linkTitle", "linkDesc",
            "linkImg", "linkId", "linkOrganId", "linkPrice", "isParts", "proSaleID", "isPay",
            "businessName", "buId",
        };
        QHash<QString, QString> made;
        for (const char *name : names) {
            const QString key = QString::fromLatin1(name);
            made.insert(key, kContent + QLatin1Char('_') + key);
        }
        return made;
    }();
    return keys;
}

} // namespace ChatMessageLocal

ChatMessage::ChatMessage(const KXMessage &message)
    : KXMessage(message)
{
}

QVariant ChatMessage::getParam(const QString &key) const
{
    // Presence decides, not content: an empty value stored in the content group still hides one of
    // the same name in "business".
    if (containsExtendParam(key, kContent))
        return getExtendParam(key, kContent);
    if (containsExtendParam(key, kBusiness))
        return getExtendParam(key, kBusiness);
    return getExtendParam(key, kContent);
}

void ChatMessage::setContentParam(const QString &key, const QVariant &value)
{
    const QString trimmed = key.trimmed();
    const QHash<QString, QString> &known = ChatMessageLocal::knownContentKeys();
    const auto full = known.constFind(trimmed);
    // "text" is found in the table and written as "business_content_text"; a key that already
    // carries the prefix is written as it is; another one, such as "foo", is passed on with its
    // group. The first two pass an empty group because their names are already complete.
    if (full != known.cend())
        setExtendParam(full.value(), value, QString());
    else if (trimmed.startsWith(kContent))
        setExtendParam(trimmed, value, QString());
    else
        setExtendParam(trimmed, value, kContent);
}

QString ChatMessage::getLocalParam(const QString &key) const
{
    return getExtendParam(key, kBusiness).toString();
}

void ChatMessage::setLocalParam(const QString &key, const QVariant &value)
{
    setExtendParam(key, value, kBusiness);
}

void ChatMessage::setText(const QString &text)
{
    setContentParam(QStringLiteral("text"), text);
}

int ChatMessage::subtype() const
{
    const QString name = getParam(QStringLiteral("subtype")).toString();
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(kDisplayNames[i]))
            return i;
    }
    return -1;
}

void ChatMessage::setSubtype(int displayType)
{
    // A value outside 0 to 3 leaves the stored subtype as it was.
    if (displayType >= 0 && displayType < 4)
        setContentParam(QStringLiteral("subtype"), QString::fromLatin1(kDisplayNames[displayType]));
}

// Generates getters that read a missing field as an empty string. As they go through getParam(),
// they also find a value that is held only in "business".
#define KX_CONTENT_TEXT(getter, key)                                                     \
    QString ChatMessage::getter() const                                                  \
    {                                                                                    \
        return getParam(QStringLiteral(key)).toString();                                 \
    }

KX_CONTENT_TEXT(businessType, "businessType")
KX_CONTENT_TEXT(linkNo, "linkNo")
KX_CONTENT_TEXT(msgKey, "msgKey")
KX_CONTENT_TEXT(roomId, "roomId")
KX_CONTENT_TEXT(linkTitle, "linkTitle")
KX_CONTENT_TEXT(linkDesc, "linkDesc")
KX_CONTENT_TEXT(linkImg, "linkImg")
KX_CONTENT_TEXT(linkId, "linkId")
KX_CONTENT_TEXT(linkOrganId, "linkOrganId")
KX_CONTENT_TEXT(linkPrice, "linkPrice")
KX_CONTENT_TEXT(isParts, "isParts")
KX_CONTENT_TEXT(proSaleID, "proSaleID")
KX_CONTENT_TEXT(isPay, "isPay")
KX_CONTENT_TEXT(businessName, "businessName")
KX_CONTENT_TEXT(buId, "buId")
KX_CONTENT_TEXT(cardName, "name")
#undef KX_CONTENT_TEXT

void ChatMessage::setBusinessType(const QString &type)
{
    setContentParam(QStringLiteral("businessType"), type);
}

void ChatMessage::setLinkNo(const QString &number)
{
    setContentParam(QStringLiteral("linkNo"), number);
}

void ChatMessage::setMsgKey(const QString &key)
{
    setContentParam(QStringLiteral("msgKey"), key);
}

void ChatMessage::setRoomId(const QString &roomId)
{
    setContentParam(QStringLiteral("roomId"), roomId);
}

void ChatMessage::setLinkText(const QString &text)
{
    // Kept in the local group and not among the content fields, so linkText() has to read it
    // through getLocalParam().
    setLocalParam(QStringLiteral("linkText"), text);
}

QString ChatMessage::linkText() const
{
    return getLocalParam(QStringLiteral("linkText"));
}

QString ChatMessage::senderNick() const { return getLocalParam(QStringLiteral("nick")); }
QString ChatMessage::userId() const { return getLocalParam(QStringLiteral("userId")); }
QString ChatMessage::organId() const { return getLocalParam(QStringLiteral("organId")); }
QString ChatMessage::organName() const { return getLocalParam(QStringLiteral("organName")); }
QString ChatMessage::organAbbr() const { return getLocalParam(QStringLiteral("organAbbr")); }
QString ChatMessage::unionId() const { return getLocalParam(QStringLiteral("unionId")); }
QString ChatMessage::unionName() const { return getLocalParam(QStringLiteral("unionName")); }

QStringList ChatMessage::readmateList() const
{
    return splitIds(readmates());
}

QStringList ChatMessage::unreadRoommates() const
{
    QStringList unread = splitIds(roommates());
    // removeAll() also drops an id that is listed twice, and a reader who is not among the
    // roommates removes nothing.
    for (const QString &reader : readmateList())
        unread.removeAll(reader);
    return unread;
}

QString ChatMessage::readStateText() const
{
    KXUser *self = contextService()->GetMySelf();
    if (!self || getSenderId() != self->getID())
        return QString();
    const QStringList members = splitIds(roommates());
    if (members.isEmpty())
        return QString();
    // Works on the lengths of the two lists: 5 roommates and 2 readers give 3 unread, and a
    // difference of 0 selects the text for a message that everyone has read.
    const int unread = members.size() - readmateList().size();
    if (unread == 0)
        return QStringLiteral("全部已读");
    return QStringLiteral("%1人未读").arg(unread);
}

bool isFileMessage(KXMessage *message)
{
    if (!message)
        return false;
    const unsigned type = message->getType();
    // The file helpers use this test as their guard before they treat a message as a FileMessage,
    // so a type added here reaches their download and upload code as well.
    return type == KXMessageType::Image || type == KXMessageType::File || type == KXMessageType::Audio;
}

bool isImageMessage(KXMessage *message)
{
    if (!message)
        return false;
    if (message->getType() == KXMessageType::Image)
        return true;
    // A picture sent as a plain file counts too. Its "ext" parameter alone decides, so this works
    // before the file has been downloaded.
    return message->getType() == KXMessageType::File
        && KXBusiUtils::getFileType(static_cast<ChatMessage *>(message)->getParam(QStringLiteral("ext")).toString())
               == KXBusiUtils::FileImage;
}

bool containsRoommate(KXMessage *message, const QString &userId)
{
    return message && containsId(message->roommates(), userId);
}

bool containsReadmate(KXMessage *message, const QString &userId)
{
    return message && containsId(message->readmates(), userId);
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(ChatMessage) == sizeof(KXMessage), "a view adds no data");
