/*
 * Keeps one conversation: scalar data such as the unread count, state, owner and last time sit in
 * the inherited parameters, while members, administrators, duty map, picture and messages are
 * fields of their own. toMap() folds the two people lists into the exported map and loadMap()
 * moves them back into the fields. Messages added singly or in a batch all pass through
 * insertMessage(), which keeps the id table, the time order and the last message in step. Nothing
 * here locks the message table, so a caller must not read it while another thread adds to it.
 */
#include "platform/core/KXSession.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

namespace {

const QString kBusiness = QStringLiteral("business");
const QString kMembersKey = QStringLiteral("m_members");
const QString kAdminsKey = QStringLiteral("m_admins");
const QString kUnreadKey = QStringLiteral("msg_unread");
const QString kOwnerKey = QStringLiteral("owner");
const QString kLastTimeKey = QStringLiteral("last_time");
// Full names of the temporary parameters (see setTempParam()), made once:
// the filing of every message reads them.
const QString kStateKey = QStringLiteral("temp_session_state");
const QString kLocalMsgLoadKey = QStringLiteral("temp_isLocalMsgLoad");

// The default category, which plain qDebug() writes to, in the form the
// category macros take: they build the line only when its debug level is on,
// while qDebug() formats it first and drops it afterwards. Messages are
// filed by the thousand, two lines each.
const QLoggingCategory &sessionLog()
{
    return *QLoggingCategory::defaultCategory();
}

// Builds the full parameter name of a business value: "m_members" becomes "business_m_members".
// toMap() writes the people lists under these names and loadMap() removes them by the same names,
// so both must go through here.
QString businessKey(const QString &key)
{
    return QStringLiteral("%1_%2").arg(kBusiness, key);
}

bool isPlaceholderId(const QString &id)
{
    return id == QLatin1String("trv") || id == QLatin1String("trv@trv");
}

// A value that is not a list converts to an empty one, so a map without members or administrators
// yields no entries rather than an error.
QList<QString> textsOf(const QVariant &list)
{
    QList<QString> result;
    const QVariantList items = list.toList();
    for (const QVariant &item : items)
        result.append(item.toString());
    return result;
}

} // namespace

KXSession::KXSession()
    : ValueObject(2)
{
    setType(KXSessionRoom);
    setState(KXSessionIdle);
}

KXSession::~KXSession() = default;

// Gives this session its own message objects, unlike the copy constructor, which shares the
// source's pointers. That makes it possible for either session to clear its messages without
// touching the other's.
void KXSession::copy(const KXSession &other)
{
    if (&other == this)
        return;
    const QHash<QString, KXMessage *> otherMessages = other.m_messages;
    copyWithoutMessages(other);
    for (auto it = otherMessages.cbegin(); it != otherMessages.cend(); ++it)
        m_messages.insert(it.key(), new KXMessage(*it.value()));
    // The loop above fills the table directly instead of through insertMessage(), so the order has
    // not been told of these objects.
    if (!m_messages.isEmpty())
        m_order.invalidate();
}

void KXSession::copyWithoutMessages(const KXSession &other)
{
    if (&other == this)
        return;
    // Take everything first: other may share this session's parameter map,
    // which is emptied below.
    const QHash<QString, QVariant> otherParams = other.params();
    const QString otherId = other.getID();
    const QList<QString> otherMembers = other.m_members;
    const QList<QString> otherAdmins = other.m_admins;
    const QMap<QString, QVariant> otherDuty = other.m_dutyMap;
    const QImage otherPic = other.m_pic;

    // The old message objects are dropped from the table but not deleted, as a copy-constructed
    // session may still point to them. m_self is not part of the copy and keeps its value.
    clearParams();
    m_messages.clear();
    m_order.clear();
    m_members.clear();
    m_admins.clear();
    m_dutyMap.clear();

    assignParams(otherParams, otherId);
    m_members = otherMembers;
    m_admins = otherAdmins;
    m_dutyMap = otherDuty;
    m_pic = otherPic;
    m_lastMessage = nullptr;
}

void KXSession::operator=(const KXSession &other)
{
    copy(other);
}

// Starts from the raw parameters and adds what lives in fields or needs a fixed type. An empty
// people list gets no entry at all, so a reader must take a missing key as an empty list.
QVariantMap KXSession::toMap() const
{
    QHash<QString, QVariant> all = params();
    if (!m_members.isEmpty())
        all.insert(businessKey(kMembersKey), QStringList(m_members));
    if (!m_admins.isEmpty())
        all.insert(businessKey(kAdminsKey), QStringList(m_admins));

    // The entries inserted below come after the conversion on purpose: they replace any parameter
    // of the same name, and they are present even when the parameter was never set.
    QVariantMap map = mapFromParams(all);
    map.insert(QStringLiteral("id"), getID());
    map.insert(QStringLiteral("showname"), getName());
    map.insert(kUnreadKey, getInc());
    map.insert(QStringLiteral("session_type"), static_cast<int>(getType()));
    map.insert(QStringLiteral("data_status"), getDataStatus());
    map.insert(kLastTimeKey, QVariant::fromValue<quint64>(getLastTime()));
    map.insert(kOwnerKey, getOwner());
    return map;
}

// The base class must load first, because the lists are read back from the parameters it fills.
// They are appended, so members this session already has stay in place.
void KXSession::loadMap(const QVariantMap &map)
{
    ValueObject::loadMap(map);
    m_members.append(textsOf(getExtendParam(kMembersKey, kBusiness)));
    // From here on the field is the only holder of the list. If the parameter stayed, toMap()
    // would export the old list again once m_members had been emptied, since it overwrites the
    // entry only when there are members.
    removeParam(businessKey(kMembersKey));
    m_admins.append(textsOf(getExtendParam(kAdminsKey, kBusiness)));
    removeParam(businessKey(kAdminsKey));
}

const QList<QString> &KXSession::members() const { return m_members; }
const QList<QString> &KXSession::admins() const { return m_admins; }
const QMap<QString, QVariant> &KXSession::dutyMap() const { return m_dutyMap; }
void KXSession::setDutyMap(QMap<QString, QVariant> dutyMap) { m_dutyMap = std::move(dutyMap); }
int KXSession::self() const { return m_self; }
void KXSession::setSelf(int self) { m_self = self; }
QPixmap KXSession::getPic() const { return m_pic.isNull() ? QPixmap() : QPixmap::fromImage(m_pic); }
void KXSession::setPic(const QPixmap &pic) { m_pic = pic.toImage(); }

void KXSession::addUser(QString id)
{
    if (id.isEmpty() || isPlaceholderId(id) || m_members.contains(id))
        return;
    m_members.append(id);
    qCDebug(sessionLog).noquote().nospace() << getID() << " add user " << id;
}

void KXSession::addAdmin(QString id)
{
    addUser(id);
    // addUser() checks for duplicates in the member list only, so an existing member who becomes
    // an administrator needs this separate check.
    if (!m_admins.contains(id))
        m_admins.append(id);
}

void KXSession::removeUser(QString id)
{
    m_members.removeOne(id);
    m_admins.removeOne(id);
}

bool KXSession::hasUser(QString id) const
{
    return m_admins.contains(id) || m_members.contains(id);
}

void KXSession::clearUsers()
{
    m_members.clear();
    m_admins.clear();
}

void KXSession::addMessage(const KXMessage &message)
{
    qCDebug(sessionLog).noquote().nospace() << "in KXSession::addMessage " << message.getID();
    insertMessage(message);
    qCDebug(sessionLog).noquote().nospace() << "out KXSession::addMessage " << message.getID();
}

// The keys of the given map only set the order of insertion; each message is filed under its own
// getID().
void KXSession::batchMessage(QMap<QString, KXMessage> messages)
{
    qCDebug(sessionLog).noquote().nospace() << "in KXSession::batchMessage " << messages.size();
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        insertMessage(it.value());
    qCDebug(sessionLog).noquote().nospace() << "out KXSession::batchMessage " << messages.size();
}

void KXSession::insertMessage(const KXMessage &message)
{
    // A message replaced under the same id is not deleted: the last-message
    // pointer or a copy of this session may still refer to it.
    auto *own = new KXMessage(message);
    // Looking up with [] creates a null slot for an unknown id, so one lookup both tells a new
    // message from a replaced one and gives the place to store it. A new message can be added to
    // the order directly; after a replacement the order could still hold the old object, so it is
    // invalidated.
    KXMessage *&slot = m_messages[own->getID()];
    if (slot)
        m_order.invalidate();
    else
        m_order.add(own);
    slot = own;
    // Only a shown message with status Sent can become the last one, and it must be strictly
    // later. With the last message at time 1000, another at 1000 changes nothing, while one at
    // 1001 takes its place and moves the last time to 1001. Older history loaded afterwards
    // therefore does not push the last time back.
    if (own->getIsShow() && own->getSendStatus() == KXMessage::Sent
        && (!m_lastMessage || own->getTime() > m_lastMessage->getTime())) {
        m_lastMessage = own;
        setLastTime(own->getTime());
    }
}

// Gives null for an unknown id.
KXMessage *KXSession::getMessage(const QString &id) const
{
    return m_messages.value(id, nullptr);
}

// The list comes in hash order, which is arbitrary; use sortedMessages() where the sequence
// matters.
QList<KXMessage *> KXSession::getMsgList()
{
    qCDebug(sessionLog).noquote().nospace() << "in KXSession::getMsgList ";
    qCDebug(sessionLog).noquote().nospace() << "out KXSession::getMsgList ";
    return m_messages.values();
}

KXMessage *KXSession::getLatestMessage() const
{
    // Without this check an empty table would make min_element() return the end iterator, which
    // must not be dereferenced.
    if (m_messages.isEmpty())
        return nullptr;
    // A linear scan of the whole table. It does not use m_order, so it gives the right answer even
    // while the order is invalidated.
    return *std::min_element(m_messages.cbegin(), m_messages.cend(), &KXMessageOrder::isBefore);
}

QList<KXMessage *> KXSession::sortedMessages()
{
    return m_order.sorted(m_messages);
}

// Every pointer handed out by getMessage(), getMsgList() or sortedMessages() dangles after this
// call. The order and the last-message pointer are reset along with the table for the same reason.
// The stored last time is left as it was.
void KXSession::clearMessages()
{
    qDeleteAll(m_messages);
    m_messages.clear();
    m_order.clear();
    m_lastMessage = nullptr;
}

// Unlike insertMessage(), this compares no times and checks neither visibility nor send status:
// the given message wins, even if that moves the last time backwards. A null message leaves both
// values alone.
void KXSession::setLastMessage(KXMessage *message)
{
    if (!message)
        return;
    m_lastMessage = message;
    setLastTime(message->getTime());
}

KXMessage *KXSession::getLastMessage() const
{
    return m_lastMessage;
}

void KXSession::setInc(unsigned unread) { setParam(kUnreadKey, unread); }
unsigned KXSession::getInc() const { return getParam(kUnreadKey).toUInt(); }

void KXSession::setType(KXSessionType)
{
}

KXSessionType KXSession::getType() const
{
    return KXSessionRoom;
}

void KXSession::setState(KXSessionState state)
{
    setParam(kStateKey, static_cast<int>(state));
}

KXSessionState KXSession::getState() const
{
    // A value that does not convert to a number reads as 0, which is KXSessionIdle.
    return static_cast<KXSessionState>(getParam(kStateKey).toUInt());
}

// Stored as a business value, while toMap() also exports it under the plain key "owner".
void KXSession::setOwner(const QString &owner) { setExtendParam(kOwnerKey, owner, kBusiness); }
QString KXSession::getOwner() const { return getExtendParam(kOwnerKey, kBusiness).toString(); }

void KXSession::setLastTime(quint64 msecsSinceEpoch)
{
    // The explicit 64-bit type matters: present-day milliseconds since the epoch are around
    // 1,700,000,000,000, far beyond the 4,294,967,295 that 32 bits can hold.
    setParam(kLastTimeKey, QVariant::fromValue<quint64>(msecsSinceEpoch));
}

quint64 KXSession::getLastTime() const { return getParam(kLastTimeKey).toULongLong(); }

void KXSession::setLocalMsgLoad(bool loaded)
{
    setParam(kLocalMsgLoadKey, loaded ? 1 : 0);
}

bool KXSession::isLocalMsgLoad() const
{
    // Only the exact value 1 counts as loaded; anything else reads as false.
    return getParam(kLocalMsgLoadKey).toInt() == 1;
}
