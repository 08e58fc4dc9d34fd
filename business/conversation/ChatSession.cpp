/*
 * Gives a plain session typed fields, works out its kind from the prefix of its id and chooses the
 * title to show. The fields live in the session's own parameters, either in the group "business"
 * or as temp parameters, so the view adds no members. Both setExtendInfo() overloads write the
 * peer's data, one from a user record and one from a message's sender card, and showTitle() reads
 * it later. When showTitle() lacks a peer it starts a look-up and returns the session's name for
 * the time being; the answer announces the session again, so that listeners can ask for the title
 * anew.
 */
#include "business/conversation/ChatSession.h"

#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/IChatShell.h"
#include "business/conversation/RosterProvider.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "support/kx_base/LaterAnswer.h"

#include <QSet>

namespace {

const QString kSessionBusiness = QStringLiteral("business");

// One row of the prefix table: an id such as "tev_3_17" starts with "tev_3_" and is a
// SessionGroupRoom. None of the prefixes begins another one; if that changes, the longer one has
// to stand first.
struct PrefixKind
{
    const char *prefix;
    SessionBusiType kind;
};

// Tested in this order; the first prefix that starts the id wins.
const PrefixKind kPrefixes[] = {
    {"organ_0_", SessionOrgan},     {"union_", SessionUnion},
    {"tev_1_", SessionRoom},        {"tev_2_", SessionRoom},
    {"tev_3_", SessionGroupRoom},   {"pushSession_", SessionPush},
    {"tev_0_", SessionService},     {"tev_4_", SessionGroupService},
};

// The peers whose look-up for a title is under way; GUI thread only.
QSet<QString> &peersAsked()
{
    // An id stays in here from the request until its answer, so repeated calls of showTitle()
    // start one look-up for a peer and not one per call.
    static QSet<QString> asked;
    return asked;
}

// Asks the server for a peer the context lacks, without waiting; once it is
// in, the session's title is announced again (event 19).
void askForPeer(const QString &sessionId, const QString &peer)
{
    if (peer.isEmpty() || peersAsked().contains(peer))
        return;
    peersAsked().insert(peer);
    RosterProvider::instance()->resolveUsers({peer}, {}, LaterAnswer().answer<>([sessionId, peer] {
        // The id leaves the set first, so that a peer still unknown can be asked for again later.
        // The session is looked up by its id instead of being captured as a pointer, because it
        // may be gone by the time the answer arrives.
        peersAsked().remove(peer);
        ChatSession *session = ChatSession::getSession(sessionId);
        // Announcing a peer that is still unknown could go round in circles: the event makes a
        // listener call showTitle(), which asks again, and that answer raises the next event.
        if (session && RosterProvider::instance()->knownUser(peer))
            contextService()->OnUpdateSession(*session, KXSessionUpdate::NameEvent);
    }, [] {}));
}

} // namespace

ChatSession::ChatSession()
{
    // These defaults are written as parameters of a newly made session. A context session that is
    // merely cast to this view does not run the constructor and keeps what it has.
    setUnionId(QStringLiteral("0"));
    setUnionName(QString());
    setIsHidden(false);
}

ChatSession &ChatSession::operator=(const ChatSession &other)
{
    // The base part is the whole state, so assigning it is enough.
    KXSession::operator=(other);
    return *this;
}

// Generates a getter and a setter for one text in the group "business"; a missing value reads as
// an empty string. The key is a separate argument because it differs from the method's name in
// places: organShotName() uses "organAbbr" and userDBId() uses "userId".
#define KX_TEXT_PARAM(getter, setter, key)                                               \
    const QString ChatSession::getter() const                                            \
    {                                                                                    \
        return getExtendParam(QStringLiteral(key), kSessionBusiness).toString();                \
    }                                                                                    \
    void ChatSession::setter(const QString &value)                                       \
    {                                                                                    \
        setExtendParam(QStringLiteral(key), value, kSessionBusiness);                           \
    }
// The same for a flag, where a missing value reads as false.
#define KX_BOOL_PARAM(getter, setter, key)                                               \
    bool ChatSession::getter() const                                               \
    {                                                                                    \
        return getExtendParam(QStringLiteral(key), kSessionBusiness).toBool();                  \
    }                                                                                    \
    void ChatSession::setter(bool value)                                                 \
    {                                                                                    \
        setExtendParam(QStringLiteral(key), value, kSessionBusiness);                           \
    }
// Uses the session's temp parameters, which take a key but no group. A field moved between this
// macro and KX_TEXT_PARAM changes the store it is read from, so values written before are not
// found under the new one.
#define KX_TEMP_TEXT(getter, setter, key)                                                \
    const QString ChatSession::getter() const                                            \
    {                                                                                    \
        return getTempParam(QStringLiteral(key)).toString();                             \
    }                                                                                    \
    void ChatSession::setter(const QString &value)                                       \
    {                                                                                    \
        setTempParam(QStringLiteral(key), value);                                        \
    }
// A flag that was not set reads as false, so isHistoryLoad() stays false until
// setIsHistoryLoad(true) is called.
#define KX_TEMP_BOOL(getter, setter, key)                                                \
    bool ChatSession::getter() const                                               \
    {                                                                                    \
        return getTempParam(QStringLiteral(key)).toBool();                               \
    }                                                                                    \
    void ChatSession::setter(bool value)                                                 \
    {                                                                                    \
        setTempParam(QStringLiteral(key), value);                                        \
    }

KX_TEXT_PARAM(avatar, setAvatar, "avatar_local")
KX_TEXT_PARAM(avatarUrl, setAvatarUrl, "avatar_url")
KX_TEXT_PARAM(buid, setBuid, "buid")
KX_BOOL_PARAM(isClosedByUser, setIsClosedByUser, "isClosedByUser")
KX_BOOL_PARAM(isDescend, setIsDescend, "isDescend")
KX_BOOL_PARAM(isPmsoundMute, setIsPmsoundMute, "isPmsoundMute")
KX_BOOL_PARAM(isReadOnly, setIsReadOnly, "isReadOnly")
KX_TEXT_PARAM(lastMsgDesc, setLastMsgDesc, "lastMsgDesc")
KX_TEXT_PARAM(nick, setNick, "nick")
KX_TEXT_PARAM(organId, setOrganId, "organId")
KX_TEXT_PARAM(organName, setOrganName, "organName")
KX_TEXT_PARAM(organShotName, setOrganShotName, "organAbbr")
KX_TEXT_PARAM(quoUniqNo, setQuoUniqNo, "quoUniqNo")
KX_TEXT_PARAM(reqUniqNo, setReqUniqNo, "reqUniqNo")
KX_TEXT_PARAM(unionId, setUnionId, "unionId")
KX_TEXT_PARAM(unionName, setUnionName, "unionName")
KX_TEXT_PARAM(userDBId, setUserDBId, "userId")
KX_TEMP_BOOL(isDetailLoad, setDetailLoad, "isDetailLoad")
KX_TEMP_BOOL(isHistoryLoad, setIsHistoryLoad, "isHistoryLoad")
KX_TEMP_BOOL(isSalesSupport, setIsSalesSupport, "isSalesSupport")
KX_TEMP_TEXT(recvBuid, setRecvBuid, "recvBuid")
KX_TEMP_TEXT(recvOID, setRecvOID, "recvOID")
KX_TEMP_TEXT(recvUID, setRecvUID, "recvUID")
KX_TEMP_TEXT(saleBuid, setSaleBuid, "saleBuid")
KX_TEMP_TEXT(saleOID, setSaleOID, "saleOID")
KX_TEMP_TEXT(saleUID, setSaleUID, "saleUID")

#undef KX_TEXT_PARAM
#undef KX_BOOL_PARAM
#undef KX_TEMP_TEXT
#undef KX_TEMP_BOOL

unsigned int ChatSession::expireTime() const
{
    // A missing or non-numeric value reads as 0.
    return getExtendParam(QStringLiteral("closetime"), kSessionBusiness).toUInt();
}

void ChatSession::setExpireTime(unsigned int value)
{
    setExtendParam(QStringLiteral("closetime"), value, kSessionBusiness);
}

bool ChatSession::isHidden() const
{
    // Read as a number: a stored true counts as 1, and a missing value gives 0, which means not
    // hidden.
    return getExtendParam(QStringLiteral("isHidden"), kSessionBusiness).toInt() != 0;
}

void ChatSession::setIsHidden(bool value)
{
    setExtendParam(QStringLiteral("isHidden"), value, kSessionBusiness);
}

int ChatSession::subType() const
{
    return getExtendParam(QStringLiteral("subType"), kSessionBusiness).toInt();
}

void ChatSession::setSubType(int value)
{
    setExtendParam(QStringLiteral("subType"), value, kSessionBusiness);
}

SessionBusiType ChatSession::busiType() const
{
    // Worked out from the id at each call instead of being stored, so the kind cannot disagree
    // with the id.
    return busiTypeOf(getID());
}

SessionBusiType ChatSession::busiTypeOf(const QString &sessionId)
{
    for (const PrefixKind &entry : kPrefixes) {
        if (sessionId.startsWith(QLatin1String(entry.prefix)))
            return entry.kind;
    }
    // An id with none of the prefixes ends up here, and showTitle() then returns a null string for
    // it.
    return SessionPlain;
}

void ChatSession::setExtendInfo(const KXUser *user, const QString &buid)
{
    const SessionBusiType kind = busiType();
    // Rooms are left untouched, so that the data of one member does not end up as that of the
    // room.
    if (!user || kind == SessionRoom || kind == SessionGroupRoom)
        return;
    // Only these two kinds take the user's picture over; the others keep the avatar they have.
    if (kind == SessionOrgan || kind == SessionUnion) {
        setAvatarUrl(user->getAvatarUrl());
        setAvatar(user->getAvatar());
    }
    // Two different ids of the same user are stored: getExtID() as decimal text in "userId", and
    // in "buid" the caller's value or, when that is empty, getID().
    setUserDBId(QString::number(user->getExtID()));
    setBuid(buid.isEmpty() ? user->getID() : buid);
    setNick(user->getNick());
    setOrganId(user->getOrgId());
    setOrganShotName(user->getOrgsName());
    setOrganName(user->getOrgName());
}

void ChatSession::setExtendInfo(const KXMessage *message, bool notify)
{
    if (!message)
        return;
    KXUser *self = contextService()->GetMySelf();
    const QString sender = message->getSenderId();
    // The fields describe the other side, so an own message must not overwrite them. When no own
    // user is known, this test lets the message through and the checks below decide.
    if (self && sender == self->getID())
        return;
    const SessionBusiType kind = busiType();
    if (kind != SessionOrgan && kind != SessionUnion)
        return;
    const QString ownBuId = IChatShell::current()->myself().buId;
    // Both the sender and the own id have to be among admins(). Otherwise a message from another
    // member would replace the peer's name with that member's.
    if (!admins().contains(sender) || !admins().contains(ownBuId))
        return;

    bool changed = false;
    // Copies one field of the card when it is filled and differs from the current one. An empty
    // value keeps the earlier text, and an equal one leaves changed false, so that a run of
    // messages from the same sender does not raise an event for each. The setter comes as a member
    // pointer, which lets the three fields share these rules.
    const auto copyField = [&](const char *key, const QString &current, void (ChatSession::*set)(const QString &)) {
        const QString value = message->getExtendParam(QLatin1String(key), kSessionBusiness).toString();
        if (!value.isEmpty() && value != current) {
            (this->*set)(value);
            changed = true;
        }
    };
    // userId and organId of the card are left alone: they are identities
    // (the title compares the organisation with the own one), and the card
    // is only the sender's word.
    copyField("nick", nick(), &ChatSession::setNick);
    copyField("organName", organName(), &ChatSession::setOrganName);
    copyField("organAbbr", organShotName(), &ChatSession::setOrganShotName);
    // The sender becomes the peer even when no field of the card differs, but this alone does not
    // raise the event. showTitle() uses this id to look the peer up.
    setBuid(sender);
    if (changed && notify)
        contextService()->OnUpdateSession(*this, KXSessionUpdate::Name);
}

const QString ChatSession::showTitle() const
{
    IChatShell *shell = IChatShell::current();
    switch (busiType()) {
    case SessionOrgan: {
        const ChatOwnUser own = shell->myself();
        // A user who is not an admin of the session gets its own name, whatever the peer fields
        // hold.
        if (!admins().contains(own.buId))
            return getName();
        // Within the same organisation the nick is enough: organId() "12" against an own 12
        // returns nick(). The stored id is text, and toInt() turns an empty or non-numeric one
        // into 0.
        if (organId().toInt() == own.organId)
            return nick();
        KXUser *peer = RosterProvider::instance()->knownUser(buid());
        // The request does not wait, so this call still has no peer and falls through to the
        // session's name. A later call that finds the peer returns nick(), unless
        // BelongingtoEnterprise() holds, which keeps the session's name.
        if (!peer)
            askForPeer(getID(), buid());
        if (!peer || peer->BelongingtoEnterprise())
            return getName();
        return nick();
    }
    case SessionService:
        // Staff see who they are talking to, for example "Li-ABC" from nick "Li" and short name
        // "ABC"; the other side gets a fixed title.
        if (shell->isServiceStaff())
            return QStringLiteral("%1-%2").arg(nick(), organShotName());
        return QStringLiteral("Tevan客服");
    case SessionGroupService:
        if (shell->isServiceStaff())
            return QStringLiteral("%1-%2").arg(nick(), organShotName());
        // The other side sees the union's name here, so union "A" gives "客服-A".
        return QStringLiteral("客服-%1").arg(unionName());
    case SessionRoom:
    case SessionGroupRoom:
    case SessionUnion:
        return getName();
    // The remaining kinds are listed instead of using a default label, so that a compiler can warn
    // when a new kind is not handled. They break out to the null string below.
    case SessionPlain:
    case SessionPush:
        break;
    }
    return QString();
}

ChatMessage *ChatSession::getMessage(const QString &messageId) const
{
    // A null pointer stays null through the cast, so callers can test the result as they would the
    // base method's. The same holds for the static look-ups below.
    return static_cast<ChatMessage *>(KXSession::getMessage(messageId));
}

QList<KXMessage *> ChatSession::getSortedMessages()
{
    return sortedMessages();
}

ChatSession *ChatSession::getSession(const QString &sessionId)
{
    return static_cast<ChatSession *>(findSession(sessionId));
}

ChatMessage *ChatSession::getMessage(const QString &sessionId, const QString &messageId)
{
    return static_cast<ChatMessage *>(contextService()->GetKXMessage(sessionId, messageId));
}

KXSession *findSession(const QString &sessionId)
{
    return contextService()->GetSession(sessionId);
}

bool compareMessages(KXMessage *a, KXMessage *b)
{
    // Leaves the decision to the platform's order, so that a list sorted with this function agrees
    // with it.
    return KXMessageOrder::isBefore(a, b);
}

// The context makes plain KXSession objects; the client uses them through this view.
static_assert(sizeof(ChatSession) == sizeof(KXSession), "a view adds no data");
