#include "platform/im/KXRoomManager.h"

#include "platform/core/IContextService.h"
#include "platform/core/IKXCodec.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXUtils.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXMessageManager.h"
#include "platform/im/KXRoommates.h"
#include "platform/im/KXStamp.h"
#include "platform/im/KXXmppClient.h"
#include "platform/services/KXConfiger.h"

#include <QDateTime>
#include <QSet>

#include <mutex>
#include <utility>

#include <gloox/delayeddelivery.h>
#include <gloox/event.h>
#include <gloox/message.h>
#include <gloox/messagesession.h>
#include <gloox/mucroom.h>
#include <gloox/presence.h>

namespace {

const QString kSystemUser = QStringLiteral("systemmucuser");

QString text(const std::string &value)
{
    return QString::fromUtf8(value.data(), int(value.size()));
}

QString roomJid(const gloox::MUCRoom *room)
{
    return text(room->name() + "@" + room->service());
}

using Guard = std::lock_guard<std::recursive_mutex>;

std::mutex g_leaveCheckMutex;
KXRoomManager::LeaveCheck g_leaveCheck;

// Asks the room for what was said since the newest message already known,
// so a re-entry after a break fills the gap; repeats are dropped by id.
void requestHistorySince(gloox::MUCRoom *room, quint64 lastMessageMs)
{
    if (!lastMessageMs)
        return;
    // One second back: the stamp has whole seconds, messages of the same
    // second must not be skipped.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(qint64(lastMessageMs) - 1000, Qt::UTC);
    room->setRequestHistory(since.toString(QStringLiteral("yyyy-MM-ddThh:mm:ssZ")).toStdString());
}

} // namespace

KXRoomManager::KXRoomManager(IKXImAccount *account)
    : m_account(account)
    , m_members(account)
{
}

KXRoomManager::~KXRoomManager()
{
    qDeleteAll(m_roomMap.keys());
    qDeleteAll(m_leftRooms);
    qDeleteAll(m_serviceRooms);
}

KXRoomManager::Snapshot KXRoomManager::snapshot(IContextService *context, const QString &roomId)
{
    Snapshot known;
    const QString jid = KXImAddresses::roomJid(roomId);
    if (const KXSession *session = context ? context->GetSession(jid) : nullptr) {
        known.session.copyWithoutMessages(*session);
        const KXMessage *last = session->getLastMessage();
        known.lastMessageMs = last ? last->getTime() : 0;
    }
    LeaveCheck check;
    {
        std::lock_guard<std::mutex> locker(g_leaveCheckMutex);
        check = g_leaveCheck;
    }
    // Asked without the lock: the check reads the client's settings.
    known.leaving = check && check(jid);
    return known;
}

void KXRoomManager::setLeaveCheck(LeaveCheck check)
{
    std::lock_guard<std::mutex> locker(g_leaveCheckMutex);
    g_leaveCheck = std::move(check);
}

QString KXRoomManager::requestUniqueRoomName()
{
    const gloox::JID service(KXConfiger::instance()->getMucBaseDomain().toStdString());
    return m_account->getClient()->uniqueRoomName(service, KXImAccount::timing().uniqueNameWaitMs);
}

gloox::MUCRoom *KXRoomManager::getRoomPtr(const QString &roomId)
{
    const QString jid = KXImAddresses::roomJid(roomId);
    for (auto it = m_roomMap.cbegin(); it != m_roomMap.cend(); ++it) {
        if (KXImAddresses::roomJid(it->session.getID()) == jid)
            return it.key();
    }
    return nullptr;
}

gloox::MUCRoom *KXRoomManager::makeRoom(const QString &roomId, const KXSession *known)
{
    const QString nick = KXImAddresses::roomJid(roomId) + QLatin1Char('/') + m_account->ownId();
    auto *room = new gloox::MUCRoom(m_account->getClient(), gloox::JID(nick.toStdString()), this, this);
    m_account->getClient()->dropReplacedExtensions();
    Room entry;
    if (known)
        entry.session.copyWithoutMessages(*known);
    else
        entry.session.setType(KXSessionRoom);
    entry.session.setID(KXImAddresses::roomJid(roomId));
    m_roomMap.insert(room, entry);
    return room;
}

KXRoomWait KXRoomManager::createRoom(const KXSession &session)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(session.getID());
    if (!room)
        room = makeRoom(session.getID());
    Room &entry = m_roomMap[room];
    entry.session.copyWithoutMessages(session);
    entry.session.setID(KXImAddresses::roomJid(session.getID()));
    if (session.members().isEmpty())
        qCWarning(lcKxIm).noquote() << "no members when create session: " << session.getID();
    entry.creating = true;
    // A creation under way keeps its wait: an earlier caller still reads it.
    if (!entry.creation || *entry.creation != 0)
        entry.creation = std::make_shared<std::atomic_int>(0);
    if (entry.joined)
        finishCreation(room);
    else
        room->join(gloox::Presence::Available);
    return entry.creation;
}

void KXRoomManager::joinRoom(const QString &roomId, const Snapshot &known)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(roomId);
    if (!room)
        room = makeRoom(roomId, known.session.getID().isEmpty() ? nullptr : &known.session);
    Room &entry = m_roomMap[room];
    entry.lastMessageMs = qMax(entry.lastMessageMs, known.lastMessageMs);
    requestHistorySince(room, entry.lastMessageMs);
    room->join(gloox::Presence::Available);
}

KXMemberWait KXRoomManager::quitRoom(const QString &roomId)
{
    KXXmppClient *client = m_account->getClient();
    Guard guard(client->lock());
    gloox::MUCRoom *room = getRoomPtr(roomId);
    if (!room)
        room = makeRoom(roomId);
    const QString own = text(client->jid().bare());
    // Left first: a room that only this account's own entry made (the
    // leave's notice into a room the server did not host) goes with its
    // last occupant, and the membership's end then finds no such room.
    room->leave(std::string());
    const KXMemberWait ended = m_members.change(roomJid(room), {own}, QStringLiteral("none"), QString());
    m_roomMap.remove(room);
    m_leftRooms.append(room);
    return ended;
}

void KXRoomManager::sendGroupMessage(KXMessage &message, const Snapshot &known)
{
    KXXmppClient *client = m_account->getClient();
    Guard guard(client->lock());
    gloox::MUCRoom *room = getRoomPtr(message.getSessionId());
    if (!room && known.leftBy(m_account->ownId())) {
        // The user left the room or was taken out of it: entering it again
        // is the user's own choice, never a side effect of writing into it.
        // The message fails, and the room is reported as one that does not
        // take the user, which offers to join.
        message.setSendStatus(KXMessage::SendFailed);
        raiseRoomError(message.getSessionId(), KXPlatformEvent::RoomNotMember);
        return;
    }
    if (!room && !known.session.getID().isEmpty()) {
        // A room the user is listed in is entered, not made again: naming
        // its members is its owner's business.
        room = makeRoom(message.getSessionId(), &known.session);
    }
    IKXCodec *codec = m_account->codec();
    KXMessage copy;
    copy.loadMap(message.toMap());
    const QString body = codec ? codec->encode(copy) : QString();
    if (!room || body.isEmpty()) {
        message.setSendStatus(KXMessage::SendFailed);
        return;
    }
    m_account->trackSend(message);
    Room &entry = m_roomMap[room];
    // Inside a room still being made, its members are not named yet: a line
    // sent now would miss every one of them who is away.
    if (entry.joined && !entry.creating) {
        sendNow(room, message.getID(), body);
    } else {
        entry.queued.append(qMakePair(message.getID(), body));
        if (!entry.joined)
            room->join(gloox::Presence::Available);
    }
}

void KXRoomManager::sendNow(gloox::MUCRoom *room, const QString &id, const QString &body)
{
    gloox::Message stanza(gloox::Message::Groupchat, gloox::JID(room->name() + "@" + room->service()),
                          body.toStdString());
    stanza.setID(id.toStdString());
    m_account->getClient()->send(stanza);
}

KXMemberWait KXRoomManager::modifyMembers(const KXSession &session)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(session.getID());
    if (room && m_roomMap[room].joined) {
        room->setRequestHistory(0, gloox::MUCRoom::HistoryMaxStanzas);
        return m_members.name(KXImAddresses::roomJid(session.getID()), session, session.getID());
    }
    // Not inside (after a restart none is): the room is entered, or made
    // where the server has none, and the members it lacks are named then.
    // A change asked for meanwhile waits for the same answer.
    if (!room)
        room = makeRoom(session.getID());
    auto naming = std::make_shared<KXMemberAnswer>();
    m_roomMap[room].naming.append(naming);
    createRoom(session);
    return naming;
}

KXMemberWait KXRoomManager::modifyMemeber(const KXSession &session, const QString &userId, bool remove)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(session.getID());
    if (!room)
        room = makeRoom(session.getID(), &session);
    room->join(gloox::Presence::Available);
    const QString jid = userId + KXConfiger::instance()->getDomain();
    return m_members.change(roomJid(room), {jid}, remove ? QStringLiteral("none") : QStringLiteral("admin"),
                            session.getID());
}

void KXRoomManager::getRoomMembers(const KXSession &session)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(session.getID());
    if (!room) {
        room = makeRoom(session.getID(), &session);
        room->join(gloox::Presence::Available);
    }
    room->getRoomItems();
}

void KXRoomManager::getRoomList()
{
    KXXmppClient *client = m_account->getClient();
    Guard guard(client->lock());
    if (m_serviceRooms.isEmpty()) {
        const QString service = KXConfiger::instance()->getMucBaseDomain() + QLatin1Char('/') + m_account->ownId();
        m_serviceRooms.append(new gloox::MUCRoom(client, gloox::JID(service.toStdString()), this, this));
        client->dropReplacedExtensions();
    }
    m_serviceRooms.first()->getRoomItems();
}

void KXRoomManager::leaveRooms()
{
    KXXmppClient *client = m_account->getClient();
    Guard guard(client->lock());
    QSet<QString> left;
    for (auto it = m_roomMap.begin(); it != m_roomMap.end(); ++it) {
        it.key()->leave(std::string());
        it->joined = false;
        left.insert(KXImAddresses::roomJid(it->session.getID()));
    }
    // Rooms the service lists that this run never entered may still hold the
    // account as an occupant (a session the server kept): leave them too.
    for (const QString &roomId : qAsConst(m_roomIds)) {
        const QString jid = KXImAddresses::roomJid(roomId);
        if (left.contains(jid))
            continue;
        gloox::Presence presence(gloox::Presence::Unavailable,
                                 gloox::JID((jid + QLatin1Char('/') + m_account->ownId()).toStdString()));
        client->send(presence);
    }
}

void KXRoomManager::rejoinRooms()
{
    Guard guard(m_account->getClient()->lock());
    for (auto it = m_roomMap.begin(); it != m_roomMap.end(); ++it) {
        // The library still thinks it is inside; leaving resets that.
        it.key()->leave(std::string());
        it->joined = false;
        requestHistorySince(it.key(), it->lastMessageMs);
        it.key()->join(gloox::Presence::Available);
    }
}

QStringList KXRoomManager::roomIds() const
{
    Guard guard(m_account->getClient()->lock());
    return m_roomIds;
}

bool KXRoomManager::hasOccupant(const QString &roomId, const QString &userId)
{
    Guard guard(m_account->getClient()->lock());
    gloox::MUCRoom *room = getRoomPtr(roomId);
    if (!room)
        return false;
    const Room &entry = m_roomMap[room];
    return entry.joined && entry.realIds.values().contains(userId);
}

void KXRoomManager::finishCreation(gloox::MUCRoom *room)
{
    Room &entry = m_roomMap[room];
    const QList<KXMemberWait> naming = std::exchange(entry.naming, {});
    const auto finished = [this, room, roomId = entry.session.getID(), creation = entry.creation,
                           change = !naming.isEmpty()](const QStringList &refused) {
        auto it = m_roomMap.find(room);
        if (it != m_roomMap.end()) {
            it->creating = false;
            sendQueued(room);
        }
        // A room made without its members is no use to anybody: the creator
        // must hear so, though not as a room that refuses the user. A member
        // change tells its caller instead.
        if (!refused.isEmpty() && !change)
            raiseRoomError(roomId, KXPlatformEvent::RoomRefusedChange);
        if (creation)
            *creation = refused.isEmpty() ? 1 : -1;
    };
    m_members.finishCreation(roomJid(room), entry.session, entry.mayNameMembers, naming, finished);
}

void KXRoomManager::refuseCreation(gloox::MUCRoom *room)
{
    auto it = m_roomMap.find(room);
    if (it == m_roomMap.end() || !it->creating)
        return;
    it->creating = false;
    if (it->creation)
        *it->creation = -1;
    m_members.refuseAll(it->session, std::exchange(it->naming, {}));
    // Inside the room, what was written meanwhile still reaches whoever it
    // holds; refused at the door, it waits for the next entry.
    if (it->joined)
        sendQueued(room);
}

void KXRoomManager::sendQueued(gloox::MUCRoom *room)
{
    Room &entry = m_roomMap[room];
    const auto queued = std::exchange(entry.queued, {});
    for (const auto &message : queued)
        sendNow(room, message.first, message.second);
}

void KXRoomManager::handleMUCParticipantPresence(gloox::MUCRoom *room, const gloox::MUCRoomParticipant participant,
                                                 const gloox::Presence &presence)
{
    auto it = m_roomMap.find(room);
    if (it == m_roomMap.end())
        return;
    const bool present = presence.subtype() != gloox::Presence::Unavailable;
    if (participant.flags & gloox::UserSelf) {
        it->joined = present;
        it->sendingHistory = present;
        if (!present)
            return;
        it->mayNameMembers = participant.affiliation == gloox::AffiliationOwner
                          || participant.affiliation == gloox::AffiliationAdmin;
        // The room sends its history right after this presence and answers
        // a request only after that.
        m_account->getClient()->xmppPing(gloox::JID(room->name() + "@" + room->service()), this);
        if (participant.flags & gloox::UserNewRoom) {
            // The user made the room and owns it: its members follow its form.
            it->creating = true;
            room->requestRoomConfig(); // the room stays locked until its form is submitted
            return;
        }
        if (it->creating)
            finishCreation(room);
        else
            sendQueued(room);
        return;
    }
    if (participant.nick && participant.jid && present) {
        const QString id = KXImAddresses::idFromJid(text(participant.jid->bare()));
        it->realIds.insert(text(participant.nick->resource()), id);
        m_members.noteRank(roomJid(room), id, participant.affiliation);
    }
}

void KXRoomManager::handleMUCConfigForm(gloox::MUCRoom *room, const gloox::DataForm &form)
{
    auto it = m_roomMap.find(room);
    if (it != m_roomMap.end())
        room->setRoomConfig(KXRoomMembers::roomForm(form, it->session.getName()));
}

void KXRoomManager::handleMUCConfigResult(gloox::MUCRoom *room, bool success, gloox::MUCOperation operation)
{
    qCDebug(lcKxIm).noquote() << QStringLiteral("handleMUCConfigureResult : result = %1,opt:%2")
                                     .arg(success ? 1 : 0)
                                     .arg(int(operation));
    // Asking for the form or submitting it is the room's own step of a
    // creation; member changes answer through KXRoomMembers.
    if (operation != gloox::SendRoomConfig && operation != gloox::RequestRoomConfig)
        return;
    auto it = m_roomMap.find(room);
    if (it == m_roomMap.end() || !it->creating)
        return;
    if (!success)
        refuseCreation(room);
    else if (operation == gloox::SendRoomConfig)
        finishCreation(room);
}

void KXRoomManager::handleMUCError(gloox::MUCRoom *room, gloox::StanzaError error)
{
    qCDebug(lcKxIm).noquote() << "muc error: " << room << " " << int(error);
    refuseCreation(room);
    // Refused entry to a members-only room is the same refusal as a
    // forbidden one for the user: the room will not take their messages.
    if (error != gloox::StanzaErrorForbidden && error != gloox::StanzaErrorRegistrationRequired)
        return;
    raiseRoomError(text(room->name()), KXPlatformEvent::RoomNotMember);
}

void KXRoomManager::raiseRoomError(const QString &roomId, KXPlatformEvent::RoomErrorReason reason)
{
    KXEventMessage event;
    event.setID(KXImAddresses::roomJid(roomId));
    event.setOptionEnum(reason);
    event.setInfoString(QStringLiteral("聊天出错了"));
    m_account->getClient()->deferToContext([context = m_account->context(), event] {
        context->Notify(KXPlatformEvent::RoomError, event);
    });
}

void KXRoomManager::handleMUCInfo(gloox::MUCRoom *room, int, const std::string &name, const gloox::DataForm *)
{
    KXSession session;
    session.setID(KXImAddresses::roomJid(text(room->name())));
    session.setName(text(name));
    session.setType(KXSessionRoom);
    auto it = m_roomMap.find(room);
    if (it != m_roomMap.end()) {
        it->session.setName(session.getName());
        it->session.setID(session.getID());
    } else if (!m_leftRooms.contains(room) && !m_serviceRooms.contains(room)) {
        Room entry;
        entry.session.copyWithoutMessages(session);
        m_roomMap.insert(room, entry);
    }
    m_account->getClient()->deferToContext(
            [context = m_account->context(), session] { context->OnUpdateSession(session, KXSessionUpdate::Name); });
}

void KXRoomManager::handleMUCItems(gloox::MUCRoom *room, const gloox::Disco::ItemList &items)
{
    if (items.empty())
        return;
    if (room->name().empty()) {
        for (const gloox::Disco::Item *item : items) {
            const QString roomId = text(item->jid().username());
            if (!roomId.isEmpty() && !m_roomIds.contains(roomId))
                m_roomIds << roomId;
        }
        return;
    }
    auto it = m_roomMap.find(room);
    if (it == m_roomMap.end())
        return;
    m_members.listed(it->session, items);
}

void KXRoomManager::handleMUCMessage(gloox::MUCRoom *room, const gloox::Message &msg, bool)
{
    if (msg.subtype() != gloox::Message::Groupchat)
        return;
    // A service notice reaches this only without a subject (the member-list
    // notice has one: handleMUCSubject); any other notice is dropped.
    if (text(msg.from().resource()) == kSystemUser)
        return;
    receive(room, msg);
}

void KXRoomManager::handleMUCSubject(gloox::MUCRoom *room, const std::string &nick, const std::string &subject)
{
    // The library hands any room message with a subject only here, whether
    // it has a body or not; the service's member-list notice is one.
    if (text(nick) == kSystemUser && text(subject) == QLatin1String("room_member_list") && m_roomMap.contains(room))
        room->getRoomItems();
}

void KXRoomManager::receive(gloox::MUCRoom *room, const gloox::Message &msg)
{
    if (msg.body().empty())
        return; // subject changes and state notices
    const QString nick = text(msg.from().resource());
    auto it = m_roomMap.find(room);
    const QString sender = (it != m_roomMap.end() && it->realIds.contains(nick)) ? it->realIds.value(nick) : nick;
    const KXMessage message = incoming(msg, sender, false, it != m_roomMap.end() ? &it.value() : nullptr);
    if (it != m_roomMap.end())
        it->lastMessageMs = qMax(it->lastMessageMs, message.getTime());
    deliver(message);
}

KXMessage KXRoomManager::incoming(const gloox::Message &msg, const QString &sender, bool systemNotice,
                                  Room *entry) const
{
    KXMessage message;
    message.setSubtype(msg.subtype());
    message.setID(sender + QLatin1Char('_') + KXUtils::createObjGuid());
    const auto *stamp = msg.findExtension<KXStamp>(KXStamp::kType);
    // Only the room itself speaks for when its history was said, and only
    // while it sends that history: a delay in a live message is the sender's.
    const bool history = entry && entry->sendingHistory;
    KXMessageManager::applyTime(message, stamp ? stamp->text() : std::string(),
                                history ? KXMessageManager::trustedDelay(msg, msg.from().bare()) : std::string(),
                                stamp != nullptr);
    // Texts kept with every stored message are shared with the room's entry
    // where they are the same, rather than kept once per message.
    if (const auto *roommates = msg.findExtension<KXRoommates>(KXRoommates::kType)) {
        if (!entry) {
            message.setRoommates(text(roommates->text()));
        } else {
            if (entry->roommates.isNull() || entry->roommatesRaw != roommates->text()) {
                entry->roommatesRaw = roommates->text();
                entry->roommates = text(entry->roommatesRaw);
            }
            message.setRoommates(entry->roommates);
        }
    }
    const QString sessionId = KXImAddresses::roomJid(text(msg.from().username()));
    message.setSessionId(entry && entry->session.getID() == sessionId ? entry->session.getID() : sessionId);
    message.setSenderId(sender);
    if (systemNotice) {
        message.setType(1);
        message.setBody(text(msg.body()));
    } else if (IKXCodec *codec = m_account->codec()) {
        codec->decode(&message, text(msg.body()));
    }
    message.setSendStatus(KXMessage::Sent);
    return message;
}

void KXRoomManager::deliver(const KXMessage &message)
{
    KXXmppClient *client = m_account->getClient();
    if (message.getSenderId() != m_account->ownId()) {
        // Nothing else holds the message once this returns: the context may keep it.
        client->deferToContext([context = m_account->context(), message = KXMessage(message)]() mutable {
            context->OnAddFreshMessage(std::move(message), true);
        });
    } else {
        m_account->confirmSend(message.getID());
        client->deferToContext([context = m_account->context(), message] { context->OnUpdateMessage(message); });
    }
}

void KXRoomManager::handleEvent(const gloox::Event &event)
{
    if ((event.eventType() != gloox::Event::PingPong && event.eventType() != gloox::Event::PingError)
        || !event.stanza())
        return;
    if (gloox::MUCRoom *room = getRoomPtr(text(event.stanza()->from().username())))
        m_roomMap[room].sendingHistory = false;
}

void KXRoomManager::handleMessageSession(gloox::MessageSession *session)
{
    session->registerMessageHandler(this);
}

void KXRoomManager::handleMessage(const gloox::Message &msg, gloox::MessageSession *)
{
    // A room message for a room not entered (the server hands them to its
    // members): kept, and the room entered, so the next come through it.
    if (msg.subtype() != gloox::Message::Groupchat && msg.subtype() != gloox::Message::Chat)
        return;
    const QString roomId = text(msg.from().username());
    if (roomId.isEmpty())
        return;
    // Only the room service speaks for a room: anybody else's "room
    // message" would put words into a room under a nick of its choosing.
    if (text(msg.from().server()) != KXConfiger::instance()->getMucBaseDomain())
        return;
    // The room names the occupant by the nick it entered with.
    const QString sender = text(msg.from().resource());
    const bool hasMessage = !msg.body().empty() && !sender.isEmpty();
    const KXMessage message = hasMessage ? incoming(msg, sender, sender == kSystemUser) : KXMessage();
    const bool ownEcho = hasMessage && sender == m_account->ownId();
    // Keeping and entering need the context's copy, taken on its thread.
    m_account->getClient()->deferToContext(
        [this, alive = std::weak_ptr<int>(m_alive), context = m_account->context(), roomId,
         message = KXMessage(message), hasMessage, ownEcho]() mutable {
            if (alive.expired())
                return;
            const Snapshot known = snapshot(context, roomId);
            // A room the user left (the server may not have taken the leave
            // yet) still sends what it had under way, such as the user's own
            // leave notice, or the offline messages of a reconnect: none of it
            // is kept or counts as the user's own, and it never enters the
            // room again.
            if (known.leftBy(m_account->ownId()))
                return;
            // The own echo confirms what this client sent.
            if (ownEcho)
                deliver(message);
            else if (hasMessage)
                context->OnAddFreshMessage(std::move(message), true);
            joinRoom(roomId, known);
        });
}
