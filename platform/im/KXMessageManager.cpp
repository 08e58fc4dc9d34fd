/*
 * Turns outgoing messages into XMPP chat stanzas, and incoming stanzas into messages or event maps
 * for the context. Sending finds or makes a library session for the peer, encodes the body, has
 * the account track the message and only then sends it. Incoming stanzas are sorted into delivery
 * notices, publish-subscribe events, carbon copies and plain chat, and what they yield is queued
 * to the context's thread. Sending and receiving share the session map under m_mutex, which is
 * taken after the client's lock, never before it.
 */
#include "platform/im/KXMessageManager.h"

#include "platform/core/IContextService.h"
#include "platform/core/IKXCodec.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/im/IKXImAccount.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXStamp.h"
#include "platform/im/KXXmppClient.h"

#include <QDateTime>

#include <gloox/amp.h>
#include <gloox/carbons.h>
#include <gloox/delayeddelivery.h>
#include <gloox/message.h>
#include <gloox/messagesession.h>
#include <gloox/tag.h>

namespace {

QString text(const std::string &value)
{
    return QString::fromUtf8(value.data(), int(value.size()));
}

} // namespace

KXMessageManager::KXMessageManager(IKXImAccount *account)
    : m_account(account)
{
}

namespace {

// Milliseconds since 1970 of a stamp text, or -1 when it names no year after
// 2000 or does not parse. The fields are UTC whatever offset the text names.
qint64 stampMs(const std::string &timeText)
{
    bool ok = false;
    // An empty text gives an empty year, which fails toInt and ends as -1 like any other unusable
    // stamp.
    const int year = text(timeText.substr(0, 4)).toInt(&ok);
    if (!ok || year <= 2000)
        return -1;
    const QDateTime parsed = QDateTime::fromString(text(timeText), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return -1;
    // Only the written date and time are kept: 10:00:00+08:00 counts as 10:00 UTC, not 02:00.
    return qint64(KXUtils::getTimestamp(QDateTime(parsed.date(), parsed.time(), Qt::UTC)));
}

} // namespace

void KXMessageManager::applyTime(KXMessage &message, const std::string &stamp, const std::string &delay,
                                 bool hasStamp, qint64 arrivalMs)
{
    if (arrivalMs < 0)
        arrivalMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 delayed = delay.empty() ? -1 : stampMs(delay);
    const qint64 stamped = hasStamp ? stampMs(stamp) : -1;
    // The delay, when usable, replaces the arrival as the yardstick, because a stored message may
    // arrive days after it was stamped. With no delay and arrival at 1700000000000, a stamp of
    // 1699999000000 is 1000000 ms off and kept; 1699900000000 is 100000000 ms off, beyond the
    // 86400000 allowed, so the arrival time is used.
    const qint64 reference = delayed >= 0 ? delayed : arrivalMs;
    if (stamped >= 0 && qAbs(stamped - reference) <= kStampToleranceMs) {
        // An accepted stamp wins even when a delay exists, and the message is then not marked
        // delayed.
        message.setTime(quint64(stamped));
        return;
    }
    if (delayed >= 0) {
        message.setDelay(true);
        message.setTime(quint64(delayed));
        return;
    }
    message.setTime(quint64(arrivalMs));
}

std::string KXMessageManager::trustedDelay(const gloox::Message &msg, const std::string &trustedFrom)
{
    const gloox::DelayedDelivery *delay = msg.when();
    // The author's resource is ignored, so trustedFrom must be a bare address. The empty result is
    // what applyTime takes as no delay.
    if (!delay || delay->from().bare() != trustedFrom)
        return std::string();
    return delay->stamp();
}

// Callers hold m_mutex, since this reads and may extend m_sessions. With several sessions under
// one key, value() returns the one inserted last.
gloox::MessageSession *KXMessageManager::sessionFor(const QString &peerId)
{
    gloox::MessageSession *session = m_sessions.value(peerId);
    if (session)
        return session;
    const QString jid = KXImAddresses::jid(KXUtils::getRoomIdFromJid(peerId));
    // The constructor registers the session with the client, which keeps ownership, so nothing
    // here deletes it. The flag after the address lets the session bind itself to the full address
    // of the device that answers.
    session = new gloox::MessageSession(m_account->getClient(), gloox::JID(jid.toStdString()), true, 0, true);
    session->registerMessageHandler(this);
    m_sessions.insert(peerId, session);
    return session;
}

// Changes the caller's message: it gains an id if it had none, and its subtype or a failed status.
// A missing codec or an empty encoding ends in SendFailed, with nothing tracked or sent.
void KXMessageManager::sendChatMessage(KXMessage &message)
{
    // The library's lock first: its callbacks (handleMessageSession) take
    // the sessions' lock while they hold it.
    KXXmppClient *client = m_account->getClient();
    std::lock_guard<std::recursive_mutex> guard(client->lock());
    std::lock_guard<std::mutex> locker(m_mutex);
    gloox::MessageSession *session = sessionFor(message.getSessionId());
    if (session->target().bareJID().bare().empty())
        qCCritical(lcKxIm).noquote() << "session empty bare : " << session << "\tmsg:" << message.getID();
    if (message.getID().isEmpty())
        message.setID(KXUtils::createObjGuid());
    IKXCodec *codec = m_account->codec();
    KXMessage copy;
    copy.loadMap(message.toMap());
    const QString body = codec ? codec->encode(copy) : QString();
    if (body.isEmpty()) {
        message.setSendStatus(KXMessage::SendFailed);
        return;
    }
    noteDirectChat(message.getSessionId());
    message.setSubtype(gloox::Message::Chat);
    if (session->threadID().empty())
        session->setThreadID(client->getID());
    // Addressed to the bare address because the session's target may have narrowed to one device,
    // while the message is meant for the user.
    gloox::Message stanza(gloox::Message::Chat, session->target().bareJID(), body.toStdString(), std::string(),
                          session->threadID());
    // The delivery notice comes back under this id, and handleMessage passes it to confirmSend, so
    // it must equal the tracked message's id.
    stanza.setID(message.getID().toStdString());
    // The two rules ask for a notice whether the message reaches the peer directly or is stored
    // for later. The stanza takes ownership of the extension, and the extension of its rules.
    auto *amp = new gloox::AMP(false);
    amp->addRule(new gloox::AMP::Rule(gloox::AMP::DeliverDirect, gloox::AMP::ActionNotify));
    amp->addRule(new gloox::AMP::Rule(gloox::AMP::DeliverStored, gloox::AMP::ActionNotify));
    stanza.addExtension(amp);
    // Where the server sends no delivery notices, its stream-management
    // acknowledgement is the confirmation: ask for it with the message.
    const bool byAcknowledgement = !client->sendsDeliveryNotices() && client->streamManaged();
    // Tracking comes before sending so that a quick confirmation finds the message already known.
    m_account->trackSend(message, byAcknowledgement);
    client->send(stanza);
    // Requested after the stanza, because the server's answer counts only what it has received up
    // to the request.
    if (byAcknowledgement)
        client->requestAcknowledgement();
}

bool KXMessageManager::isDirectChat(const QString &sessionId) const
{
    std::lock_guard<std::mutex> guard(m_directMutex);
    // Converted the same way as in noteDirectChat, so that lookups and stored entries agree.
    return m_directChats.contains(KXImAddresses::roomJid(sessionId));
}

void KXMessageManager::noteDirectChat(const QString &sessionId)
{
    std::lock_guard<std::mutex> guard(m_directMutex);
    m_directChats.insert(KXImAddresses::roomJid(sessionId));
}

void KXMessageManager::addSession(const QString &id, const QString &name)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_account->getClient()->lock());
        std::lock_guard<std::mutex> locker(m_mutex);
        // Forgets every session under this id without deleting them, so sessionFor has to make a
        // new one.
        m_sessions.remove(id);
        gloox::MessageSession *session = sessionFor(id);
        if (session->target().bareJID().bare().empty())
            qCCritical(lcKxIm).noquote() << "empty bare: " << session;
    }
    // Both locks are released by now, so the context may call back into sending without blocking
    // on m_mutex, which is not recursive.
    KXSession session;
    session.setID(KXImAddresses::roomJid(id));
    session.setName(name);
    session.setType(KXSessionChat);
    m_account->context()->OnAddSession(session);
}

void KXMessageManager::unregisterHandler()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // Detaches the manager from every session it knows, so the library no longer calls it through
    // them; the sessions themselves stay alive.
    for (gloox::MessageSession *session : qAsConst(m_sessions))
        session->removeMessageHandler();
}

void KXMessageManager::handleMessageSession(gloox::MessageSession *session)
{
    const gloox::JID target = session->target();
    // A target alice@host/phone is filed under "alice"; one without a user part, such as a server,
    // under its bare address.
    const QString key = text(target.username().empty() ? target.bare() : target.username());
    std::lock_guard<std::mutex> locker(m_mutex);
    // A peer's first message of another type (a normal one, then a chat)
    // comes with a session of its own: without the handler its messages
    // would be lost.
    session->registerMessageHandler(this);
    m_sessions.insert(key, session);
}

void KXMessageManager::handleMessage(const gloox::Message &msg, gloox::MessageSession *)
{
    KXXmppClient *client = m_account->getClient();
    gloox::JID ampTo;
    gloox::JID ampFrom;
    // Notices and events are looked for before the subtype check below, which would otherwise drop
    // those that are not of type chat.
    if (client->ampNotice(msg, ampTo, ampFrom)) {
        KXMessage notice;
        const auto *stamp = msg.findExtension<KXStamp>(KXStamp::kType);
        applyTime(notice, stamp ? stamp->text() : std::string(), std::string(), stamp != nullptr);
        notice.setID(text(msg.id()));
        // The notice is filed under the original recipient's conversation, with the original
        // sender as its author, so it matches the message that was sent.
        notice.setSessionId(KXImAddresses::roomJid(KXImAddresses::idFromJid(text(ampTo.bare()))));
        notice.setSenderId(KXImAddresses::idFromJid(text(ampFrom.bare())));
        notice.setSendStatus(KXMessage::Sent);
        qCDebug(lcKxIm).noquote() << QStringLiteral("handleMessage-%1-%4(%2:%3)")
                                         .arg(notice.getSessionId(), QStringLiteral("KXMessageManager::handleMessage"))
                                         .arg(178)
                                         .arg(notice.getSenderId());
        m_account->confirmSend(notice.getID());
        client->deferToContext([context = m_account->context(), notice] { context->OnUpdateMessage(notice); });
        return;
    }
    if (const gloox::Tag *event = client->pubSubEvent(msg)) {
        const gloox::DelayedDelivery *delay = msg.when();
        handleEvent(event, delay ? delay->stamp().c_str() : nullptr);
        return;
    }
    if (msg.subtype() != gloox::Message::Chat)
        return; // a normal message without a notice carries nothing for the context
    if (const auto *carbon = msg.findExtension<gloox::Carbons>(gloox::ExtCarbons)) {
        // Only our own server-side account may hand us copies.
        if (msg.from().full() != client->jid().bare())
            return;
        if (auto *embedded = static_cast<gloox::Message *>(carbon->embeddedStanza())) {
            if (embedded->subtype() == gloox::Message::Chat)
                receive(*embedded);
        }
        return;
    }
    receive(msg);
}

void KXMessageManager::receive(const gloox::Message &msg)
{
    const QString own = m_account->ownId();
    KXMessage message;
    message.setSubtype(msg.subtype());
    const auto *stamp = msg.findExtension<KXStamp>(KXStamp::kType);
    // A delay naming our server is the server's only while it hands over
    // what it stored: any other time the sender wrote it.
    const std::string delay =
            m_account->deliversStored() ? trustedDelay(msg, m_account->getClient()->jid().server()) : std::string();
    applyTime(message, stamp ? stamp->text() : std::string(), delay, stamp != nullptr);
    // Only users of our own server are peers: a room's occupants and users
    // of other servers may carry a user's name in their addresses.
    const std::string &server = m_account->getClient()->jid().server();
    if (msg.from().server() != server)
        return;
    const QString sender = text(msg.from().username());
    const bool ownCopy = sender == own;
    // For a copy of what the user sent from elsewhere, the peer is the recipient. With own id
    // alice, both alice to bob and bob to alice land in bob's conversation.
    const QString peer = ownCopy ? text(msg.to().username()) : sender;
    if (peer.isEmpty() || (ownCopy && msg.to().server() != server))
        return;
    message.setSenderId(sender);
    message.setSessionId(KXImAddresses::roomJid(peer));
    noteDirectChat(message.getSessionId());
    if (IKXCodec *codec = m_account->codec())
        codec->decode(&message, text(msg.body()));
    // Set after decoding, so the status holds whatever the body carried.
    message.setSendStatus(KXMessage::Sent);
    // Without an id in the body a unique one is made, such as bob_ followed by a fresh guid.
    if (message.getID().isEmpty())
        message.setID(sender + QLatin1Char('_') + KXUtils::createObjGuid());
    KXXmppClient *client = m_account->getClient();
    if (sender != own) {
        // The message is captured by value because the call runs later, when the stanza may be
        // gone; mutable allows that copy to be moved on.
        client->deferToContext([context = m_account->context(), message]() mutable {
            context->OnAddFreshMessage(std::move(message), true);
        });
        return;
    }
    client->deferToContext([context = m_account->context(), message] { context->OnUpdateMessage(message); });
}

void KXMessageManager::handleEvent(const gloox::Tag *tag, const char *delay)
{
    QHash<QString, QVariant> map;
    parseTag(tag, map);
    // Inserted after parsing, so this key holds the stamp even if the element itself is named
    // delay. Without a stamp it holds a null string.
    map.insert(QStringLiteral("delay"), delay ? QVariant(QString::fromUtf8(delay)) : QVariant(QString()));
    m_account->getClient()->deferToContext([context = m_account->context(), map] { context->OnPubSub(map); });
}

// Nests one map per level: an event element holding an item with text x becomes event -> (item ->
// x). A null tag leaves the map unchanged.
void KXMessageManager::parseTag(const gloox::Tag *tag, QHash<QString, QVariant> &map)
{
    if (!tag)
        return;
    const QString name = text(tag->name());
    if (!name.isEmpty())
        map.insert(name, text(tag->cdata()));
    for (const gloox::Tag *child : tag->children()) {
        QHash<QString, QVariant> childMap;
        parseTag(child, childMap);
        // Stored under the parent's own name, so the child's map replaces the parent's text
        // inserted above.
        map.insert(name, QVariant(childMap));
    }
}
