/*
 * Runs an XMPP stream that several threads share and adds requests whose answers come back through
 * callbacks. A request stores its callback with addResult() and gives the number it gets to
 * send(); when the answer arrives, Answers::handleIqID() takes the callback out by that number and
 * passes it the payload as plain text. receive() processes incoming data under the client's lock,
 * while the queues of deferred work and the table of callbacks have mutexes of their own.
 * Postponed work runs in runDeferred(), outside those mutexes.
 */
#include "platform/im/KXXmppClient.h"

#include "platform/im/KXStanzaExtensions.h"
#include "platform/im/KXWireExtension.h"
#include "platform/im/KXXmppRoster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <climits>
#include <memory>

#include <gloox/connectiontcpbase.h>
#include <gloox/disco.h>
#include <gloox/error.h>
#include <gloox/iq.h>
#include <gloox/message.h>
#include <gloox/tag.h>

#include <poll.h>

namespace {

const std::string kXmlnsUnique = "http://jabber.org/protocol/muc#unique";
const std::string kXmlnsAdmin = "http://jabber.org/protocol/muc#admin";
const std::string kXmlnsAmp = "http://jabber.org/protocol/amp";
constexpr int kUniquePollMs = 50;

} // namespace

KXXmppClient::KXXmppClient(const gloox::JID &jid, const std::string &password, int port)
    : gloox::Client(jid, password, port)
{
    registerStanzaExtension(new KXStanzaExtensions);
    dropReplacedExtensions();
}

KXXmppClient::~KXXmppClient()
{
    // Both handlers are members and are gone before the base class is destroyed, so the library
    // must drop its pointers to them first.
    removeIDHandler(&m_answers);
    if (disco())
        disco()->removeDiscoHandler(&m_features);
    delete m_roster;
}

void KXXmppClient::disableRoster()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A second call must not replace the roster: pointers given out by rosterManager() would
    // dangle.
    if (m_roster)
        return;
    gloox::Client::disableRoster();
    // Made after the library's own is gone: that one unregisters the roster
    // extension when it is deleted.
    m_roster = new KXXmppRoster(this);
    dropReplacedExtensions();
}

void KXXmppClient::dropReplacedExtensions()
{
    // The lock is recursive, so disableRoster() can call this while it holds the lock itself.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const int type : KXStanzaExtensions::libraryTypes())
        removeStanzaExtension(type);
}

void KXXmppClient::defer(std::function<void()> work)
{
    // A mutex apart from the client's lock: callbacks can queue work while they hold that lock,
    // and the queues are held only for the push.
    std::lock_guard<std::mutex> guard(m_deferredMutex);
    m_deferred.push_back(std::move(work));
}

void KXXmppClient::deferToContext(std::function<void()> work)
{
    std::lock_guard<std::mutex> guard(m_deferredMutex);
    m_contextWork.push_back(std::move(work));
}

void KXXmppClient::setContextTarget(std::function<void(std::function<void()>)> target)
{
    std::lock_guard<std::mutex> guard(m_deferredMutex);
    m_contextTarget = std::move(target);
}

// Takes the queued work in batches until a pass finds none, because a step may defer more. Context
// work is gathered in every pass but handed on only after the last one. If step A defers B and
// adds context work C, the first pass runs A, the second gathers C and runs B, the third finds
// nothing, and then C is handed on.
void KXXmppClient::runDeferred()
{
    std::vector<std::function<void()>> forContext;
    std::function<void(std::function<void()>)> target;
    for (;;) {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> guard(m_deferredMutex);
            // Swapped out so that the steps run without the mutex; a step that calls defer() would
            // otherwise lock it a second time and deadlock.
            work.swap(m_deferred);
            for (auto &step : m_contextWork)
                forContext.push_back(std::move(step));
            m_contextWork.clear();
            target = m_contextTarget;
        }
        if (work.empty())
            break;
        for (const auto &step : work)
            step();
    }
    if (forContext.empty())
        return;
    // Mostly the filing of what was just received, often many messages at
    // once (the offline messages at connect): each goes to the context's
    // thread as an item of its own, so that the thread can let its loop turn
    // between them instead of filing the whole burst in one stall.
    for (auto &step : forContext) {
        if (target)
            target(std::move(step));
        else
            step();
    }
}

bool KXXmppClient::receive(int timeoutMs)
{
    int fd = -1;
    {
        // Only the descriptor is fetched under the lock. It stays -1 for a connection that is not
        // a TCP one, and then the wait is skipped.
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (state() == gloox::StateDisconnected)
            return false;
        if (auto *tcp = dynamic_cast<gloox::ConnectionTCPBase *>(connectionImpl()))
            fd = tcp->socket();
    }
    if (fd >= 0) {
        pollfd descriptor{fd, POLLIN, 0};
        ::poll(&descriptor, 1, timeoutMs);
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Checked again because another thread may have dropped the connection during the wait.
    // recv(0) then takes what is there without waiting, so the lock is not held for idle time.
    if (state() == gloox::StateDisconnected)
        return false;
    return recv(0) == gloox::ConnNoError && state() != gloox::StateDisconnected;
}

void KXXmppClient::dropConnection(gloox::ConnectionError reason)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    gloox::ConnectionBase *connection = connectionImpl();
    // Without a live connection there is nothing to report, so a repeated call does not announce
    // the disconnect a second time.
    if (!connection || connection->state() == gloox::StateDisconnected)
        return;
    // The same path as a connection the network dropped, so the library
    // resets its per-connection state and keeps what resumption needs.
    connection->disconnect();
    handleDisconnect(connection, reason);
}

std::vector<std::string> KXXmppClient::abandonStream()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<std::string> lost;
    // The ids must be read before the queue is emptied below. Only messages that carry an id are
    // returned; other stanzas are forgotten silently. The tags in this list are the caller's to
    // delete.
    for (gloox::Tag *tag : sendQueue()) {
        if (tag->name() == "message" && tag->hasAttribute("id"))
            lost.push_back(tag->findAttribute("id"));
        delete tag;
    }
    // The queue only empties while the library believes the stream managed.
    const SMContext context = m_smContext;
    // INT_MAX counts every queued stanza as acknowledged, and false keeps the library from
    // resending. The real state is put back afterwards so that disconnect() sees it.
    m_smContext = CtxSMEnabled;
    checkQueue(INT_MAX, false);
    m_smContext = context;
    // The plain disconnect also resets the stream-management state and the
    // sent-stanza count, so the next stream starts afresh.
    disconnect();
    // Asks for stream management and resumption again, as the disconnect has just cleared them.
    setStreamManagement(true, true);
    return lost;
}

std::set<std::string> KXXmppClient::unacknowledgedIds()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::set<std::string> ids;
    for (gloox::Tag *tag : sendQueue()) {
        // Unlike abandonStream(), this takes any stanza with an id, not just messages.
        if (tag->hasAttribute("id"))
            ids.insert(tag->findAttribute("id"));
        delete tag;
    }
    return ids;
}

void KXXmppClient::queryServerFeatures()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Cleared before asking, so an answer from an earlier connection does not count for this one;
    // without a disco object it stays false.
    m_deliveryNotices = false;
    if (disco())
        disco()->getDiscoInfo(gloox::JID(jid().server()), std::string(), &m_features, 0);
}

void KXXmppClient::Features::handleDiscoInfo(const gloox::JID &from, const gloox::Disco::Info &info, int)
{
    // An answer from any address but the server's own domain leaves the flag alone.
    if (from.full() == m_client->jid().server())
        m_client->m_deliveryNotices = info.hasFeature(kXmlnsAmp);
}

void KXXmppClient::requestUniqueRoomName(const gloox::JID &service, Result result)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    gloox::Tag unique("unique");
    unique.setXmlns(kXmlnsUnique);
    gloox::IQ iq(gloox::IQ::Get, service);
    // The extension clones the element, so the tag on the stack may go out of scope. The callback
    // is stored while the arguments of send() are evaluated, hence before an answer can arrive.
    iq.addExtension(new KXWireExtension(KXWireExtension::MucUnique, &unique));
    send(iq, &m_answers, addResult(std::move(result)));
}

// Waits by polling a flag that the answer's callback sets. The caller must not hold the client's
// lock, since the IM thread needs it to process the answer. A failed request ends the wait early,
// also with an empty name.
QString KXXmppClient::uniqueRoomName(const gloox::JID &service, int waitMs)
{
    struct Answer
    {
        std::mutex mutex;
        QString name;
        std::atomic_bool done{false};
    };
    // Shared with the callback, because the answer may come after the wait has given up; it then
    // writes to memory the callback still keeps alive.
    auto answer = std::make_shared<Answer>();
    requestUniqueRoomName(service, [answer](bool success, const std::string &name) {
        std::lock_guard<std::mutex> locker(answer->mutex);
        if (success)
            answer->name = QString::fromStdString(name);
        answer->done = true;
    });
    const bool guiThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    QDeadlineTimer deadline(waitMs);
    while (!answer->done && !deadline.hasExpired()) {
        // A GUI thread handles its events for up to 50 ms a round and sleeps just 5 ms, so the
        // window stays responsive; another thread simply sleeps 50 ms between looks at the flag.
        if (guiThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, kUniquePollMs);
        QThread::msleep(guiThread ? 5 : kUniquePollMs);
    }
    std::lock_guard<std::mutex> locker(answer->mutex);
    return answer->name;
}

void KXXmppClient::setAffiliations(const gloox::JID &room, const QStringList &jids, const QString &affiliation,
                                   std::function<void(const Refusal &refusal)> refused)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // One request per user: a server may apply only the first item of a
    // request and still answer with success, and a refusal of one must not
    // count for the others. The answers all arrive on the IM thread, so the
    // count needs no lock of its own.
    struct Pending
    {
        int left = 0;
        Refusal refusal;
        std::function<void(const Refusal &)> result;
    };
    auto pending = std::make_shared<Pending>();
    // The full count is set before the first request goes out, so an early answer cannot bring it
    // to zero. With three JIDs it runs 3, 2, 1, 0, and only the last answer calls the result.
    pending->left = int(jids.size());
    pending->result = std::move(refused);
    if (jids.isEmpty()) {
        if (pending->result)
            pending->result({});
        return;
    }
    for (const QString &jid : jids) {
        gloox::Tag query("query");
        query.setXmlns(kXmlnsAdmin);
        // The constructor attaches the item to query, which deletes it with itself.
        gloox::Tag *item = new gloox::Tag(&query, "item");
        item->addAttribute("affiliation", affiliation.toStdString());
        item->addAttribute("jid", jid.toStdString());
        gloox::IQ iq(gloox::IQ::Set, room);
        iq.addExtension(new KXWireExtension(KXWireExtension::MucAdmin, &query));
        send(iq, &m_answers, addResult([pending, jid](bool success, const std::string &text) {
                 if (!success) {
                     pending->refusal.refused << jid;
                     // A JID refused as not allowed is in both lists; one refused for another
                     // reason is only in refused.
                     if (text == kNotAllowed)
                         pending->refusal.notAllowed << jid;
                     // Once set by one answer, it stays set whatever the later ones say.
                     pending->refusal.roomMissing = pending->refusal.roomMissing || text == kItemNotFound;
                 }
                 if (--pending->left == 0 && pending->result)
                     pending->result(pending->refusal);
             }));
    }
}

// Sends one request per affiliation and merges the answers. If the room refuses "owner" but lists
// "member", the result gets the members as jids and "owner" as unknown.
void KXXmppClient::requestAffiliations(const gloox::JID &room, const QStringList &affiliations,
                                       std::function<void(const QStringList &jids, const QStringList &unknown)> result)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    struct Pending
    {
        int left = 0;
        QStringList jids;
        QStringList unknown;
        std::function<void(const QStringList &, const QStringList &)> result;
    };
    auto pending = std::make_shared<Pending>();
    pending->left = int(affiliations.size());
    pending->result = std::move(result);
    if (affiliations.isEmpty()) {
        pending->result({}, {});
        return;
    }
    for (const QString &affiliation : affiliations) {
        gloox::Tag query("query");
        query.setXmlns(kXmlnsAdmin);
        gloox::Tag *item = new gloox::Tag(&query, "item");
        item->addAttribute("affiliation", affiliation.toStdString());
        gloox::IQ iq(gloox::IQ::Get, room);
        iq.addExtension(new KXWireExtension(KXWireExtension::MucAdmin, &query));
        // A list refused is not an empty one: the room may hold anybody there.
        send(iq, &m_answers, addResult([pending, affiliation](bool success, const std::string &text) {
                 if (success) {
                     // The text holds one JID per line with a newline after each: "A@x\nb@x\n"
                     // becomes "a@x" and "b@x", and skipping empty parts drops the piece after the
                     // last newline.
                     pending->jids += QString::fromStdString(text).toLower().split(QLatin1Char('\n'),
                                                                                   Qt::SkipEmptyParts);
                 } else {
                     pending->unknown << affiliation;
                 }
                 if (--pending->left == 0 && pending->result)
                     pending->result(pending->jids, pending->unknown);
             }));
    }
}

bool KXXmppClient::ampNotice(const gloox::Message &message, gloox::JID &to, gloox::JID &from)
{
    const auto *amp = message.findExtension<KXWireExtension>(KXWireExtension::AmpNotice);
    if (!amp || !amp->element())
        return false;
    // Only the server speaks for delivery, and only about our own messages.
    if (message.from().full() != jid().server())
        return false;
    const gloox::Tag *element = amp->element();
    if (element->findAttribute("status") != "notify")
        return false;
    // Both are written before the last check, so their values count only when this returns true.
    from = gloox::JID(element->findAttribute("from"));
    to = gloox::JID(element->findAttribute("to"));
    // The notified message must have come from this account, from whichever resource, and the
    // recipient must be a valid JID.
    return from.bareJID() == jid().bareJID() && to;
}

const gloox::Tag *KXXmppClient::pubSubEvent(const gloox::Message &message)
{
    // The sender must be exactly this address, without a resource. The returned element belongs to
    // the message's extension and must not be used after the message is gone.
    if (message.from().full() != "pubsub." + jid().server())
        return nullptr;
    const auto *event = message.findExtension<KXWireExtension>(KXWireExtension::PubSubEvent);
    return event ? event->element() : nullptr;
}

// Stores the callback under a fresh number, which the library hands back with the answer as its
// context.
int KXXmppClient::addResult(Result result)
{
    std::lock_guard<std::mutex> locker(m_resultMutex);
    const int context = m_nextContext++;
    m_results.insert(context, std::move(result));
    return context;
}

void KXXmppClient::Answers::handleIqID(const gloox::IQ &iq, int context)
{
    Result result;
    {
        std::lock_guard<std::mutex> locker(m_client->m_resultMutex);
        // take() also removes the entry, so a callback runs at most once; an unknown number yields
        // an empty function and is ignored below. The mutex is released before the callback runs,
        // so the callback may make a new request, which locks it again in addResult().
        result = m_client->m_results.take(context);
    }
    if (!result)
        return;
    std::string text;
    if (iq.subtype() == gloox::IQ::Error) {
        const gloox::Error *error = iq.error();
        if (error && error->error() == gloox::StanzaErrorItemNotFound)
            text = kItemNotFound;
        else if (error && error->error() == gloox::StanzaErrorNotAllowed)
            text = kNotAllowed;
    } else if (const auto *unique = iq.findExtension<KXWireExtension>(KXWireExtension::MucUnique)) {
        if (unique->element())
            text = unique->element()->cdata();
    } else if (const auto *admin = iq.findExtension<KXWireExtension>(KXWireExtension::MucAdmin)) {
        // An affiliation list: its bare JIDs, one to a line.
        if (admin->element()) {
            // bare() cuts off a resource, so "a@x/home" is listed as "a@x".
            for (const gloox::Tag *item : admin->element()->findChildren("item"))
                text += gloox::JID(item->findAttribute("jid")).bare() + '\n';
        }
    }
    // An answer without a payload, such as the one to a changed affiliation, gives an empty text;
    // success depends on the IQ's type alone.
    result(iq.subtype() == gloox::IQ::Result, text);
}
