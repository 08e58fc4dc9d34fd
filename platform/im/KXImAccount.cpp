/*
 * Keeps one XMPP login running and turns what gloox reports into context events and message
 * outcomes. The connect thread logs in, pumps the stream and, between two reads, runs deferred
 * work and checks the sends still waiting; the library callbacks set the atomic flags that steer
 * its loop and the heartbeat's. A send enters m_pending through trackSend and leaves it by
 * confirmation, acknowledgement, expiry or the loss of its stream. Teardown has a fixed order:
 * exit flag, handlers off, threads joined, managers deleted, client deleted.
 */
#include "platform/im/KXImAccount.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/im/KXImAddresses_p.h"
#include "platform/im/KXImLogCategories.h"
#include "platform/im/KXMessageManager.h"
#include "platform/im/KXMessageSessionManager.h"
#include "platform/im/KXRoomManager.h"
#include "platform/im/KXTlsOpenSsl.h"
#include "platform/im/KXRosterManager.h"
#include "platform/im/KXXmppClient.h"
#include "platform/im/KXXmppRoster.h"
#include "platform/services/KXConfiger.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>

#include <gloox/carbons.h>
#include <gloox/disco.h>
#include <gloox/iq.h>
#include <gloox/logsink.h>
#include <gloox/vcard.h>
#include <gloox/vcardmanager.h>

namespace {

constexpr int kPollMs = 100;
constexpr int kReceiveStepMs = 100;

// Guards g_timing, which an account copies once while it is constructed, so a later setTiming
// leaves existing accounts as they are.
std::mutex g_timingMutex;
KXImAccount::Timing g_timing;

QString timeOfDay()
{
    return QTime::currentTime().toString();
}

QString threadId()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

} // namespace

void KXImAccount::setTiming(const Timing &timing)
{
    std::lock_guard<std::mutex> locker(g_timingMutex);
    g_timing = timing;
}

KXImAccount::Timing KXImAccount::timing()
{
    std::lock_guard<std::mutex> locker(g_timingMutex);
    return g_timing;
}

// The client has to exist before the session manager, which can ask this account for it. The
// message and room managers are borrowed from the session manager; releaseClient deletes only the
// latter. Nothing connects until connect() is called.
KXImAccount::KXImAccount(QString &user, QString &password, IContextService *context, IKXCodec *codec)
    : m_user(user)
    , m_context(context)
    , m_codec(codec)
    , m_timing(timing())
{
    createClient(user, password);
    registClient();
    m_sessionManager = new KXMessageSessionManager(this);
    m_messageManager = m_sessionManager->getMessageManager();
    m_roomManager = m_sessionManager->getRoomManager();
}

KXImAccount::~KXImAccount()
{
    qDebug().noquote() << timeOfDay() << "KXImAccount::~KXImAccount";
    m_canReconnect = false;
    {
        std::lock_guard<std::mutex> locker(m_vcardMutex);
        delete m_vcardManager;
        m_vcardManager = nullptr;
    }
    delete m_rosterManager;
    m_rosterManager = nullptr;
    // Both thread loops end on m_exit, so it must be set before releaseClient joins them;
    // otherwise the join could wait for a thread that keeps retrying.
    m_exit = true;
    m_connected = false;
    releaseClient();
}

void KXImAccount::createClient(QString &user, QString &password)
{
    KXConfiger *config = KXConfiger::instance();
    const QString domain = config->getBaseDomain();
    // User a on base domain b logs in as a@b/tavo. The domain names the account, while host and
    // port below say where to connect.
    gloox::JID jid;
    jid.setUsername(user.toStdString());
    jid.setServer(domain.toStdString());
    jid.setResource("tavo");
    m_client = new KXXmppClient(jid, password.toStdString(), -1);
    // What the IM thread receives is filed on the context's own thread.
    m_client->setContextTarget([context = m_context](std::function<void()> work) { context->post(std::move(work)); });
    m_client->setServer(config->getImHost().toStdString());
    m_client->setPort(static_cast<int>(config->getImPort()));
    m_context->NotifyLog(QStringLiteral("username=%1,domain=%2,server=%3,port=%4")
                             .arg(user, domain, config->getImHost())
                             .arg(config->getImPort()));
}

void KXImAccount::registClient()
{
    m_client->registerConnectionListener(this);
    m_client->disco()->setVersion("kx_im_account", "1.0.14", "Windows");
    m_client->disco()->setIdentity("client", "bot");
    m_client->setTls(gloox::TLSRequired);
    m_client->setEncryptionImpl(new KXTlsOpenSsl(m_client, m_client->jid().server(), m_timing.caFile.toStdString()));
    m_client->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll, this);
    m_client->disableRoster();
    // The second argument asks for resumption too: after a break the old stream can be taken up
    // again, which m_resumed records.
    m_client->setStreamManagement(true, true);
}

void KXImAccount::connect()
{
    std::lock_guard<std::mutex> locker(m_connectMutex);
    if (m_active || m_exit)
        return;
    m_active = true;
    qDebug().noquote() << QStringLiteral("%1启动连接线程").arg(QDateTime::currentDateTime().toString())
                       << threadId();
    std::lock_guard<std::mutex> threads(m_threadMutex);
    // Assigning to a std::thread that is still joinable would terminate the program. The join is
    // short, since the old thread cleared m_active on its way out.
    if (m_connectThread.joinable())
        m_connectThread.join(); // an earlier one that has ended
    m_connectThread = std::thread([this] { connectThread(); });
    if (!m_heartThread.joinable())
        m_heartThread = std::thread([this] { checkHeartThread(); });
}

// Has no effect while the connect thread runs, because that thread already retries by itself.
void KXImAccount::reconnect()
{
    qDebug().noquote() << timeOfDay() << "KXImAccount::reconnect";
    connect();
}

// Clears just the flag that onConnect reads: the stream and both threads go on, and the next login
// is reported as ImConnected, without rejoinRooms.
void KXImAccount::disconnect()
{
    m_canReconnect = false;
}

// Sleeps in slices and returns whether stop held, at the latest at the deadline. A wait of 250 ms
// sleeps about 100, 100 and 50 ms; the lower bound of 1 keeps a nearly expired deadline from
// spinning. With 0 ms, stop is asked once and nothing sleeps.
bool KXImAccount::waitFor(int ms, const std::function<bool()> &stop)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (stop())
            return true;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(kPollMs, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return stop();
}

// One pass of the outer loop is one login attempt together with the whole life of the stream it
// opens. A further pass needs m_connected cleared, which onDisconnect does; exit and conflict end
// the retrying.
void KXImAccount::connectThread()
{
    m_connectStopped = false;
    qDebug().noquote() << timeOfDay() << "进入连接线程！" << threadId();
    while (!m_connected && !m_exit && !m_conflict) {
        const int attempt = ++m_tryCount;
        qDebug().noquote() << QStringLiteral("%1第%2次尝试连接...").arg(timeOfDay()).arg(attempt) << threadId();
        bool started = false;
        {
            // connect(false) returns without entering the library's own receive loop, so the
            // reading is done below in short steps, with other work in between.
            std::lock_guard<std::recursive_mutex> guard(m_client->lock());
            started = m_client->connect(false);
        }
        if (started) {
            // A stream can open and then never become usable (a server that
            // stops answering halfway through the login): give it up then.
            const QDeadlineTimer loginDeadline(m_timing.loginTimeoutMs);
            while (!m_exit && m_client->receive(kReceiveStepMs)) {
                m_client->runDeferred();
                expireSends();
                confirmAcknowledged();
                if (!m_connected && loginDeadline.hasExpired()) {
                    qCWarning(lcImDisconnect).noquote() << "IM登录超时，重新连接";
                    abandonStream();
                    break;
                }
            }
        }
        // A callback in the last receive call may have deferred work that has not run yet. It can
        // be abandonStream, which sets the flag tested below, so it has to run first.
        m_client->runDeferred();
        if (m_exit || m_conflict)
            break;
        // exchange reads and clears the flag, so an abandoned stream skips a single wait and the
        // next failure pauses again.
        if (m_reconnectNow.exchange(false))
            continue;
        // Sends tracked before the break still reach their deadline during the pause, hence
        // expireSends here too.
        waitFor(m_timing.retryWaitMs, [this] {
            m_client->runDeferred();
            expireSends();
            return m_exit || m_conflict;
        });
    }
    m_active = false;
    qDebug().noquote() << timeOfDay() << "退出连接线程！";
    m_connectStopped = true;
}

// Waits for a login, pings once per heartbeat interval until the connection is lost, then starts
// over. The miss count rises with a ping sent and is zeroed by an answer in handleEvent.
void KXImAccount::checkHeartThread()
{
    while (!m_exit) {
        waitFor(INT_MAX, [this] { return m_exit || m_connected; });
        if (m_exit)
            break;
        m_heartStopped = false;
        qDebug().noquote() << timeOfDay() << "启动心跳检测！";
        while (m_connected) {
            if (waitFor(m_timing.heartbeatMs, [this] { return m_exit || !m_connected; }))
                break;
            {
                std::lock_guard<std::recursive_mutex> guard(m_client->lock());
                m_client->xmppPing(gloox::JID(m_client->jid().server()), this);
            }
            // With heartbeatMisses at 3, three pings may stay unanswered; the fourth raises the
            // count to 4 and the connection is dropped without waiting for that ping's answer.
            if (++m_heartMissCount > m_timing.heartbeatMisses) {
                qCDebug(lcImHeartbeat).noquote() << "心跳超时，将断开连接进行重连";
                m_client->dropConnection(gloox::ConnUserDisconnected);
                m_heartMissCount = 0;
                break;
            }
        }
        m_heartStopped = true;
        qDebug().noquote() << timeOfDay() << "结束心跳检测！";
    }
}

void KXImAccount::onConnect()
{
    m_tryCount = 0;
    m_context->NotifyLog(
        QStringLiteral("IM连接成功。(%1,%2)").arg(QStringLiteral("KXImAccount::onConnect")).arg(398));
    qDebug().noquote() << timeOfDay() << "IM连接成功！";
    // Set before the managers and the context are called, because sendMessage fails a message at
    // once while this is false. It also lets the heartbeat start.
    m_connected = true;
    // The initial presence has gone out: the server sends what it stored
    // before it answers the next request, whose answer ends the hand-over.
    if (!m_resumed) {
        m_deliversStored = true;
        m_client->xmppPing(gloox::JID(m_client->jid().server()), this);
    }
    enableCarbons();
    m_client->queryServerFeatures();
    m_roomManager->getRoomList();
    if (m_canReconnect) {
        if (!m_resumed)
            m_roomManager->rejoinRooms(); // a fresh stream has left every room
        m_context->OnFinishedLogin(KXPlatformEvent::ImReconnected, QString());
        // Learn at once what the server got of what was sent before the break.
        m_client->requestAcknowledgement();
    } else {
        m_canReconnect = true;
        m_context->OnFinishedLogin(KXPlatformEvent::ImConnected, QString());
    }
    m_context->OnRosterPresence(true, m_user, QStringLiteral("tavo"));
}

void KXImAccount::onDisconnect(gloox::ConnectionError e)
{
    // The next login counts as fresh unless a resume event says otherwise. Pending sends stay in
    // m_pending: a resumed stream may still confirm them, and the others run into their deadline.
    m_resumed = false;
    m_deliversStored = false;
    qCDebug(lcImDisconnect).noquote() << "连接已经断开, error code " << int(e);
    // The old value tells whether a login had been completed, so a failed attempt in the retry
    // loop raises no ImDisconnected event.
    if (m_connected.exchange(false))
        m_context->OnFinishedLogin(KXPlatformEvent::ImDisconnected, QString());
    if (m_client->streamError() == gloox::StreamErrorConflict) {
        // Logged in elsewhere: staying away is the point, so no retry.
        m_conflict = true;
        m_context->OnFinishedLogin(KXPlatformEvent::ImLoggedInElsewhere, QString());
    }
}

void KXImAccount::onResourceBind(const std::string &resource)
{
    qCDebug(lcXmpp).noquote() << " resource bind :" << QString::fromStdString(resource);
}

bool KXImAccount::onTLSConnect(const gloox::CertInfo &info)
{
    // The status is a set of problem flags, so a single one, such as an expired certificate, fails
    // the comparison. Returning false makes the library give the connection up.
    return info.status == gloox::CertOk && info.chain;
}

void KXImAccount::onStreamEvent(gloox::StreamEvent event)
{
    if (event == gloox::StreamEventSMResumed) {
        m_resumed = true;
    } else if (event == gloox::StreamEventSMResume) {
        m_resumed = false;
    } else if (event == gloox::StreamEventSMResumeFailed) {
        // The server lost the old stream (a restart): the library would now
        // wait for ever on a stream without a session. Start a fresh login
        // once this callback has returned.
        m_resumed = false;
        qCWarning(lcImDisconnect).noquote() << "服务器拒绝恢复会话，重新登录";
        m_client->defer([this] { abandonStream(); });
    }
}

// Runs on the connect thread, from the login time-out or as deferred work. Messages lost with the
// stream are failed now instead of at their deadline, and m_reconnectNow lets connectThread skip
// the retry pause.
void KXImAccount::abandonStream()
{
    failSends(m_client->abandonStream());
    m_reconnectNow = true;
}

void KXImAccount::handleEvent(const gloox::Event &event)
{
    // An error in reply to a ping still shows that the server answers, so both kinds reset the
    // miss count. The first answer after a fresh login also ends the hand-over.
    if (event.eventType() == gloox::Event::PingPong || event.eventType() == gloox::Event::PingError) {
        m_heartMissCount = 0;
        m_deliversStored = false;
    }
}

QString KXImAccount::redactLog(const std::string &message)
{
    QString text = QString::fromStdString(message);
    if (text.startsWith(QLatin1String("<message"))) {
        // The ampersand goes first so that doubly escaped markup is opened as well: &amp;lt;
        // becomes &lt; here and < in the next step, where the pattern below can match the tag.
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    }
    // Login exchanges carry the password (or proofs of it); bodies are the
    // user's conversation.
    static const QRegularExpression secrets(
        QStringLiteral("<(auth|response|challenge|success|body|password)(\\s[^>]*)?>.*?</\\1>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Tag name and attributes are put back and the content is replaced. The lazy match ends at the
    // first closing tag of the same name, and content spanning several lines is matched too.
    text.replace(secrets, QStringLiteral("<\\1\\2>[redacted]</\\1>"));
    return text;
}

void KXImAccount::handleLog(gloox::LogLevel level, gloox::LogArea, const std::string &message)
{
    // Every stanza passes through here: skip the redaction when nobody reads it.
    if (level == gloox::LogLevelDebug && !lcGloox().isDebugEnabled())
        return;
    const QString text = redactLog(message);
    switch (level) {
    case gloox::LogLevelDebug:
        qCDebug(lcGloox).noquote() << text;
        break;
    case gloox::LogLevelWarning:
        qCWarning(lcGloox).noquote() << text;
        break;
    case gloox::LogLevelError:
        qCCritical(lcGloox).noquote() << text;
        break;
    }
}

void KXImAccount::enableCarbons()
{
    gloox::IQ iq(gloox::IQ::Set, gloox::JID(), m_client->getID());
    iq.addExtension(new gloox::Carbons(gloox::Carbons::Enable));
    m_client->send(iq);
}

QString KXImAccount::requestUniqueRoomName()
{
    return m_roomManager->requestUniqueRoomName();
}

// Works on a copy, which is failed at once, sent to the room or sent to the peer's chat. It is
// added to the context in all three cases, so a failed message shows up too.
void KXImAccount::sendMessage(KXMessage message, bool room, const KXRoomManager::Snapshot &known)
{
    KXMessage copy;
    copy.loadMap(message.toMap());
    copy.setSendStatus(KXMessage::Sending);
    if (copy.getID().isEmpty())
        copy.setID(KXUtils::createObjGuid());
    if (!m_connected) {
        // Nothing can confirm it: report it failed now rather than leave it
        // "sending" for ever.
        copy.setSendStatus(KXMessage::SendFailed);
    } else if (room && !isDirectReply(copy.getSessionId())) {
        m_roomManager->sendGroupMessage(copy, known);
    } else {
        m_messageManager->sendChatMessage(copy);
    }
    message.setID(copy.getID());
    message.setSendStatus(copy.getSendStatus());
    m_context->OnAddMessage(copy, true);
}

bool KXImAccount::isDirectReply(const QString &sessionId)
{
    // Every conversation is addressed as a room, a peer's direct chat too. A
    // room of the peer's name that the peer is not in would take the reply,
    // echo it and leave it looking sent: the peer's chat gets it instead.
    if (!m_messageManager->isDirectChat(sessionId))
        return false;
    const QString peer = KXUtils::getRoomIdFromJid(KXImAddresses::roomJid(sessionId));
    return !m_roomManager->hasOccupant(sessionId, peer);
}

// The sender's thread may call this while the connect thread goes through m_pending, hence the
// mutex. With a time-out of 20000 ms, a send tracked at 1000 is due at 21000. Tracking an id again
// restarts its time.
void KXImAccount::trackSend(const KXMessage &message, bool byAcknowledgement)
{
    std::lock_guard<std::mutex> locker(m_pendingMutex);
    PendingSend pending;
    pending.message.loadMap(message.toMap());
    pending.deadline = QDateTime::currentMSecsSinceEpoch() + m_timing.sendAckTimeoutMs;
    pending.byAcknowledgement = byAcknowledgement;
    m_pending.insert(message.getID(), pending);
}

// done runs with m_pendingMutex held and must not call trackSend, confirmSend or takePending,
// since the mutex is not recursive. Returning the removed entries lets storeOutcome call the
// context without the lock, and gives a send's outcome to one caller alone.
QList<KXMessage> KXImAccount::takePending(const std::function<bool(const QString &, const PendingSend &)> &done)
{
    QList<KXMessage> taken;
    std::lock_guard<std::mutex> locker(m_pendingMutex);
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (!done(it.key(), *it)) {
            ++it;
            continue;
        }
        taken.append(it->message);
        it = m_pending.erase(it);
    }
    return taken;
}

// Turns the session id into the room address form before telling the context; the service looks
// sessions up under that form first.
void KXImAccount::storeOutcome(QList<KXMessage> messages, KXMessage::SendStatus status)
{
    for (KXMessage &message : messages) {
        message.setSendStatus(status);
        message.setSessionId(KXImAddresses::roomJid(message.getSessionId()));
        m_context->OnUpdateMessage(message);
    }
}

// An id the client no longer lists has reached the server. With a and b pending and only b still
// listed, a is stored as Sent and b goes on waiting. Sends tracked without byAcknowledgement are
// left to confirmSend or their deadline.
void KXImAccount::confirmAcknowledged()
{
    {
        // Spares asking the client when nothing waits for it. The block releases the lock before
        // takePending takes the same mutex.
        std::lock_guard<std::mutex> locker(m_pendingMutex);
        const bool waiting = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                         [](const PendingSend &pending) { return pending.byAcknowledgement; });
        if (!waiting)
            return;
    }
    const std::set<std::string> unacknowledged = m_client->unacknowledgedIds();
    storeOutcome(takePending([&unacknowledged](const QString &id, const PendingSend &pending) {
                     return pending.byAcknowledgement && !unacknowledged.count(id.toStdString());
                 }),
                 KXMessage::Sent);
}

void KXImAccount::failSends(const std::vector<std::string> &ids)
{
    QSet<QString> lost;
    for (const std::string &id : ids)
        lost.insert(QString::fromStdString(id));
    storeOutcome(takePending([&lost](const QString &id, const PendingSend &) { return lost.contains(id); }),
                 KXMessage::SendFailed);
}

// Ends the wait without telling the context anything. An unknown id, such as one that has already
// expired, is ignored.
void KXImAccount::confirmSend(const QString &messageId)
{
    std::lock_guard<std::mutex> locker(m_pendingMutex);
    m_pending.remove(messageId);
}

void KXImAccount::expireSends()
{
    {
        std::lock_guard<std::mutex> locker(m_pendingMutex);
        if (m_pending.isEmpty())
            return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    storeOutcome(takePending([now](const QString &, const PendingSend &pending) { return pending.deadline <= now; }),
                 KXMessage::SendFailed);
}

void KXImAccount::createRoom(const KXSession &session)
{
    if (session.getType() == KXSessionRoom)
        m_roomManager->createRoom(session);
    else
        m_messageManager->addSession(session.getID(), session.getName());
}

void KXImAccount::getRoomMembers(const KXSession &session) { m_roomManager->getRoomMembers(session); }
void KXImAccount::joinRoom(const QString &roomId, const KXRoomManager::Snapshot &known)
{
    m_roomManager->joinRoom(roomId, known);
}
// The returned object is filled in when the room answers, so returning from here does not mean the
// change was made. quitRoom and modifyMember work alike.
KXMemberWait KXImAccount::modifyMembers(const KXSession &session)
{
    return m_roomManager->modifyMembers(session);
}
KXMemberWait KXImAccount::quitRoom(const QString &roomId)
{
    return m_roomManager->quitRoom(roomId);
}

KXMemberWait KXImAccount::modifyMember(const KXSession &session, const QString &memberIds, bool remove)
{
    return m_roomManager->modifyMemeber(session, memberIds, remove);
}

// The account makes no vCard manager of its own (the client's users come
// from the API), so these only act for a program that set one.
void KXImAccount::fetchVcard(QString id)
{
    // The lock order is m_vcardMutex, then the client lock, as in storeVcard; reversing it in one
    // place could deadlock.
    std::lock_guard<std::mutex> locker(m_vcardMutex);
    if (!m_vcardManager || id.isEmpty())
        return;
    // An id with a domain is used as it stands. getDomain is appended without a separator, so its
    // value has to bring the @ itself.
    if (!id.contains(QLatin1Char('@')))
        id += KXConfiger::instance()->getDomain();
    std::lock_guard<std::recursive_mutex> guard(m_client->lock());
    m_vcardManager->fetchVCard(gloox::JID(id.toStdString()), m_rosterManager);
}

void KXImAccount::storeVcard(KXUser user)
{
    std::lock_guard<std::mutex> locker(m_vcardMutex);
    if (!m_vcardManager)
        return;
    auto *vcard = new gloox::VCard;
    vcard->setFormattedname((user.getID() + KXConfiger::instance()->getDomain()).toStdString());
    vcard->setNickname(user.getName().toStdString());
    vcard->addAddress(std::string(), std::string(), user.getAddr().toStdString(), std::string(), std::string(),
                      std::string(), std::string(), gloox::VCard::AddrTypeWork);
    vcard->addEmail(user.getEmail().toStdString(), gloox::VCard::AddrTypeWork);
    if (!user.getAvatar().isEmpty())
        vcard->setPhoto("image/jpeg", user.getAvatar().toStdString());
    vcard->addTelephone(user.getPhone().toStdString(), gloox::VCard::AddrTypeWork);
    vcard->setGeo(user.getGeo().toStdString(), " ");
    std::lock_guard<std::recursive_mutex> guard(m_client->lock());
    m_vcardManager->storeVCard(vcard, m_rosterManager); // takes the vCard
}

// Friend requests and answers go through the client's roster manager, which
// stays while the roster itself is never fetched.
void KXImAccount::addFriend(const QString &id, const QString &text, const QString &ownName)
{
    // Without this test an empty id would yield the address of the bare domain.
    if (id.isEmpty() || !m_client)
        return;
    const std::string name = ownName.toStdString();
    std::lock_guard<std::recursive_mutex> guard(m_client->lock());
    if (KXXmppRoster *roster = m_client->rosterManager())
        roster->SendAddRosterRequest(gloox::JID((id + KXConfiger::instance()->getDomain()).toStdString()), name, text.toStdString());
}

void KXImAccount::removeFriend(const QString &id)
{
    if (id.isEmpty() || !m_client)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_client->lock());
    if (KXXmppRoster *roster = m_client->rosterManager())
        roster->remove(gloox::JID((id + KXConfiger::instance()->getDomain()).toStdString()));
}

void KXImAccount::processFriendReq(const QString &id, bool accept, const QString &ownName)
{
    if (id.isEmpty() || !m_client)
        return;
    const std::string name = ownName.toStdString();
    std::lock_guard<std::recursive_mutex> guard(m_client->lock());
    if (KXXmppRoster *roster = m_client->rosterManager()) {
        const gloox::JID jid((id + KXConfiger::instance()->getDomain()).toStdString());
        roster->ackSubscriptionRequest(jid, accept);
        roster->SendAckSubscriptionRequest(jid, accept, name);
    }
}

// The caller must have set m_exit, or the joins below may not return. A second call finds m_client
// null and skips the teardown.
void KXImAccount::releaseClient()
{
    qDebug().noquote() << timeOfDay() << "in KXImAccount::releaseClient";
    m_canReconnect = false;
    if (m_client) {
        {
            std::lock_guard<std::recursive_mutex> guard(m_client->lock());
            // Removed before disconnect() so that this deliberate end does not reach onDisconnect
            // and raise an event.
            m_client->removeConnectionListener(this);
            m_client->logInstance().removeLogHandler(this);
            m_sessionManager->releaseHandlers();
            m_client->disconnect();
        }
        {
            // The client lock is released by now: the threads take it to connect and to ping, so
            // joining them while holding it could deadlock.
            std::lock_guard<std::mutex> threads(m_threadMutex);
            if (m_connectThread.joinable())
                m_connectThread.join();
            if (m_heartThread.joinable())
                m_heartThread.join();
        }
        // Deleted after the joins, because the connect thread calls the managers from its
        // callbacks, and before the client, which they reach through the account.
        delete m_sessionManager;
        m_sessionManager = nullptr;
        delete m_client;
        m_client = nullptr;
        m_context->NotifyLog(QStringLiteral("CLIENT RELEASED"));
    }
    qDebug().noquote() << timeOfDay() << "out KXImAccount::releaseClient";
}
