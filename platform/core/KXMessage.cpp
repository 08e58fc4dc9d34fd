/*
 * Maps a message's typed accessors onto ValueObject parameters, a setter and its getter sharing
 * one key, so the class holds no fields of its own. toMap() and loadMap() wrap the base versions,
 * one adding entries to the result and the other filtering the input. A new message is marked as
 * shown and stamped with the time, unless it starts from a model, whose values then stand.
 */
#include "platform/core/KXMessage.h"

#include "platform/core/KXUtils.h"

namespace {

const QString kTypeKey = QStringLiteral("msg_type");
// The full name of the temporary "subtype" parameter (see setTempParam()):
// every received message sets it, and a key of its own would be one more
// allocation kept with each stored message.
const QString kSubtypeKey = QStringLiteral("temp_subtype");
const QString kSessionIdKey = QStringLiteral("session_id");
const QString kSenderIdKey = QStringLiteral("sender_id");
const QString kTimeKey = QStringLiteral("msg_time");
const QString kBodyKey = QStringLiteral("msg_body");
const QString kSendStatusKey = QStringLiteral("msg_send_status");
const QString kIsShowKey = QStringLiteral("isShow");
// Full names of the "business" parameters, made once: every message of a
// history page sets them.
const QString kIsDelayKey = QStringLiteral("business_isDelay");
const QString kRoommatesKey = QStringLiteral("business_roommates");
const QString kReadmatesKey = QStringLiteral("business_readmates");
// A chat message decoded from a server body carries about this many.
constexpr int kTypicalParamCount = 20;

} // namespace

KXMessage::KXMessage()
    : KXMessage(kTypicalParamCount)
{
}

KXMessage::KXMessage(KXMessage &model, int capacity)
    : ValueObject(model, capacity)
{
}

KXMessage::KXMessage(int capacity)
    : ValueObject(3, capacity)
{
    // An invalid QVariant converts to false, so a message without this flag would read as not
    // shown.
    setIsShow(true);
    setTime(KXUtils::getCurrentTimestamp());
}

QVariantMap KXMessage::toMap() const
{
    // The base must be named here: a plain toMap() would call this method again without end. The
    // inserts that follow replace base entries with the same key and make sure these keys are
    // present, so a message whose type was never set still gives "msg_type" 0.
    QVariantMap map = ValueObject::toMap();
    map.insert(QStringLiteral("id"), getID());
    map.insert(kTypeKey, getType());
    map.insert(QStringLiteral("data_status"), getDataStatus());
    map.insert(kSessionIdKey, getSessionId());
    map.insert(kSenderIdKey, getSenderId());
    map.insert(kTimeKey, QVariant::fromValue<quint64>(getTime()));
    map.insert(kBodyKey, getBody());
    map.insert(kSendStatusKey, static_cast<int>(getSendStatus()));
    return map;
}

void KXMessage::loadMap(const QVariantMap &map)
{
    // QVariantMap is implicitly shared, so this copy is cheap until remove() finds something to
    // change, and the caller's map keeps its file entry.
    QVariantMap rest = map;
    rest.remove(QStringLiteral("msg_file_info"));
    ValueObject::loadMap(rest);
}

void KXMessage::setType(unsigned type) { setParam(kTypeKey, type); }
unsigned KXMessage::getType() const { return paramRef(kTypeKey).toUInt(); }
void KXMessage::setSubtype(unsigned subtype) { setParam(kSubtypeKey, subtype); }
unsigned KXMessage::getSubType() const { return paramRef(kSubtypeKey).toUInt(); }
void KXMessage::setSessionId(const QString &id) { setParam(kSessionIdKey, id); }
QString KXMessage::getSessionId() const { return paramRef(kSessionIdKey).toString(); }
void KXMessage::setSenderId(const QString &id) { setParam(kSenderIdKey, id); }
QString KXMessage::getSenderId() const { return paramRef(kSenderIdKey).toString(); }

void KXMessage::setTime(quint64 msecsSinceEpoch)
{
    // The explicit quint64 keeps milliseconds in an unsigned 64-bit value, matching toULongLong()
    // in getTime() and the entry toMap() writes.
    setParam(kTimeKey, QVariant::fromValue<quint64>(msecsSinceEpoch));
}

quint64 KXMessage::getTime() const { return paramRef(kTimeKey).toULongLong(); }
void KXMessage::setBody(const QString &body) { setParam(kBodyKey, body); }
QString KXMessage::getBody() const { return paramRef(kBodyKey).toString(); }

void KXMessage::setSendStatus(SendStatus status)
{
    // Stored as a plain int, so the parameter holds an ordinary number that toUInt() can read
    // back.
    setParam(kSendStatusKey, static_cast<int>(status));
}

KXMessage::SendStatus KXMessage::getSendStatus() const
{
    // A value that cannot be converted gives 0, which is Sending, so a status that was never set
    // looks like a message still on its way.
    return static_cast<SendStatus>(paramRef(kSendStatusKey).toUInt());
}

void KXMessage::setIsShow(bool show) { setParam(kIsShowKey, show); }
bool KXMessage::getIsShow() const { return paramRef(kIsShowKey).toBool(); }
void KXMessage::setDelay(bool delayed) { setParam(kIsDelayKey, delayed); }
bool KXMessage::isDelay() const { return paramRef(kIsDelayKey).toBool(); }
// The list stays one string: "u1,u2" comes back as "u1,u2", and splitting it is left to the
// caller.
void KXMessage::setRoommates(const QString &ids) { setParam(kRoommatesKey, ids); }
QString KXMessage::roommates() const { return paramRef(kRoommatesKey).toString(); }
void KXMessage::setReadmates(const QString &ids) { setParam(kReadmatesKey, ids); }
QString KXMessage::readmates() const { return paramRef(kReadmatesKey).toString(); }
