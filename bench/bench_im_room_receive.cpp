// Room messages into the context: bob (a scripted peer) sends kMessages room
// messages through prosody; alice's platform account receives them into the
// context (in-memory persistence) and a bare gloox client, carol, in the
// same room receives the same messages. Prints both rates and their ratio.
//
// prosody routes room messages slower than either client takes them in, so
// a live count would only measure the server. alice and carol therefore reach
// prosody through relays that hold back what the server sends until it has
// routed every message; each relay then lets its backlog go, one client after
// the other, and the rate is the backlog over the time from release to the
// last message. Both clients take TLS from the platform's KXTlsOpenSsl and
// pay the same for the relay. The server's routing rate is printed too.
//
// The flood is sent kRounds times (message ids differ per round); each side's
// rate is the median of its rounds, so that a round in which the machine was
// busy elsewhere weighs on neither side alone. Every round's rates are printed.
//
// KX_BENCH_GLOOX_LOG=1 prints both clients' library logs to stderr.
#include "platform/core/IContextService.h"
#include "platform/core/KXEventMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXTlsOpenSsl.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXProsodyServer.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/loghandler.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomhandler.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kMessages = 10000;
constexpr int kRounds = 5;
const QString kPassword = QStringLiteral("bench-pw");

QElapsedTimer g_clock; // started before any thread; read-only afterwards

qint64 nowNs()
{
    return g_clock.nsecsElapsed();
}

// A TCP relay between one client and prosody. While held it keeps taking in
// what the server sends but passes none of it on, so the client's messages
// pile up here; release() hands the pile over as fast as the client reads.
class HoldingRelay
{
public:
    ~HoldingRelay()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }

    bool start(quint16 serverPort)
    {
        m_serverPort = serverPort;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_listen, 4) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    quint16 port() const { return m_port; }
    void hold() { m_held = true; }
    void release() { m_held = false; }
    qint64 received() const { return m_received; } // bytes from the server so far

private:
    void run()
    {
        while (!m_stop) {
            pollfd incoming{m_listen, POLLIN, 0};
            if (::poll(&incoming, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const int server = connectServer();
            if (server >= 0) {
                pump(client, server);
                ::close(server);
            }
            ::close(client);
        }
    }

    int connectServer() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_serverPort);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            if (fd >= 0)
                ::close(fd);
            return -1;
        }
        return fd;
    }

    struct Pending
    {
        std::string data;
        size_t sent = 0;
        bool empty() const { return sent == data.size(); }
    };

    static void prepare(int fd)
    {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }

    // False once the other end has closed or failed.
    static bool readInto(int fd, Pending &pending, std::atomic<qint64> *count = nullptr)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                pending.data.append(buffer, size_t(n));
                if (count)
                    *count += n;
                continue;
            }
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
        }
    }

    static bool writeFrom(int fd, Pending &pending)
    {
        while (!pending.empty()) {
            const ssize_t n = ::send(fd, pending.data.data() + pending.sent, pending.data.size() - pending.sent,
                                     MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            pending.sent += size_t(n);
        }
        pending.data.clear();
        pending.sent = 0;
        return true;
    }

    void pump(int client, int server)
    {
        prepare(client);
        prepare(server);
        Pending toClient;
        Pending toServer;
        while (!m_stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (!m_held && !toClient.empty())
                fds[0].events |= POLLOUT;
            if (!toServer.empty())
                fds[1].events |= POLLOUT;
            if (::poll(fds, 2, 20) < 0)
                return;
            if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readInto(client, toServer))
                return;
            if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readInto(server, toClient, &m_received))
                return;
            if (!writeFrom(server, toServer) || (!m_held && !writeFrom(client, toClient)))
                return;
        }
    }

    int m_listen = -1;
    quint16 m_port = 0;
    quint16 m_serverPort = 0;
    std::atomic_bool m_held{false};
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_received{0};
    std::thread m_thread;
};

// The time from a start mark to the kMessages-th message counted.
struct Stopwatch
{
    std::atomic<qint64> startNs{0};
    std::atomic<qint64> doneNs{0};
    std::atomic_int count{0};

    void reset()
    {
        count = 0;
        doneNs = 0;
        startNs = 0;
    }
    void mark() { startNs = nowNs(); }
    void add()
    {
        if (++count == kMessages)
            doneNs = nowNs();
    }
    double rate() const { return doneNs ? kMessages / ((doneNs - startNs) / 1e9) : 0; }
};

// Counts the context's message events as they reach the GUI thread, the way
// a window receives them.
class EventCounter : public QObject
{
    Q_OBJECT
public:
    Stopwatch watch;

public slots:
    void onEvent(uint type, KXEventMessage)
    {
        if (type == KXPlatformEvent::MessageAdded)
            watch.add();
    }
};

// The baseline: a plain client in the room that counts bob's messages and
// does nothing else with them.
class BareReceiver : public gloox::ConnectionListener, public gloox::MUCRoomHandler, public gloox::LogHandler
{
public:
    BareReceiver(const QString &domain, quint16 port, const QString &caFile, const QString &room)
        : m_client(gloox::JID("carol@" + domain.toStdString() + "/bench"), kPassword.toStdString(), port)
        , m_room(&m_client, gloox::JID(room.toStdString() + "/carol"), this)
    {
        m_client.setServer("127.0.0.1");
        m_client.setTls(gloox::TLSRequired);
        m_client.setEncryptionImpl(new KXTlsOpenSsl(&m_client, domain.toStdString(), caFile.toStdString()));
        m_client.registerConnectionListener(this);
        if (qEnvironmentVariableIsSet("KX_BENCH_GLOOX_LOG"))
            m_client.logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll, this);
        m_room.setRequestHistory(0, gloox::MUCRoom::HistoryMaxStanzas);
    }

    void run()
    {
        if (!m_client.connect(false))
            return;
        while (!m_stop) {
            if (m_client.recv(50000) != gloox::ConnNoError) // microseconds
                return;
            if (m_refused.exchange(false)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                m_room.join();
            }
        }
        m_client.disconnect();
    }

    void onConnect() override { m_room.join(); }
    void onDisconnect(gloox::ConnectionError error) override
    {
        if (!m_joined)
            std::fprintf(stderr, "carol disconnected: %d\n", int(error));
    }
    bool onTLSConnect(const gloox::CertInfo &info) override { return info.status == gloox::CertOk; }
    void handleMUCParticipantPresence(gloox::MUCRoom *, const gloox::MUCRoomParticipant p,
                                      const gloox::Presence &) override
    {
        if (p.flags & gloox::UserSelf)
            m_joined = true;
    }
    void handleMUCMessage(gloox::MUCRoom *, const gloox::Message &msg, bool) override
    {
        if (msg.from().resource() == "bob" && !msg.body().empty())
            watch.add();
    }
    bool handleMUCRoomCreation(gloox::MUCRoom *) override { return false; }
    void handleMUCSubject(gloox::MUCRoom *, const std::string &, const std::string &) override {}
    void handleMUCInviteDecline(gloox::MUCRoom *, const gloox::JID &, const std::string &) override {}
    void handleMUCError(gloox::MUCRoom *, gloox::StanzaError error) override
    {
        // Members-only: the room may be there before alice has made carol a member.
        if (error == gloox::StanzaErrorRegistrationRequired && !m_joined)
            m_refused = true;
        else
            std::fprintf(stderr, "carol: room error %d\n", int(error));
    }
    void handleMUCInfo(gloox::MUCRoom *, int, const std::string &, const gloox::DataForm *) override {}
    void handleMUCItems(gloox::MUCRoom *, const gloox::Disco::ItemList &) override {}
    void handleLog(gloox::LogLevel, gloox::LogArea, const std::string &message) override
    {
        std::fprintf(stderr, "carol: %s\n", message.c_str());
    }

    Stopwatch watch;
    std::atomic_bool m_joined{false};
    std::atomic_bool m_stop{false};

private:
    gloox::Client m_client;
    gloox::MUCRoom m_room;
    std::atomic_bool m_refused{false};
};

int failed(const char *what)
{
    std::fprintf(stderr, "bench_im_room_receive: %s\n", what);
    return 1;
}

// Runs the event loop until done() or the wait ends; true when done.
bool runUntil(int waitMs, const std::function<bool()> &done)
{
    QTimer tick; // wakes the loop to look at the clock and at other threads' progress
    tick.start(20);
    QDeadlineTimer deadline(waitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// Waits until the relay has taken nothing more from the server for a while.
void waitQuiet(const HoldingRelay &relay)
{
    qint64 last = -1;
    while (relay.received() != last) {
        last = relay.received();
        runUntil(300, [] { return false; });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_clock.start();
    if (qEnvironmentVariableIsEmpty("KX_FIXTURES_DIR"))
        qputenv("KX_FIXTURES_DIR", QByteArray(KX_FIXTURES_DIR));
    if (!qEnvironmentVariableIsSet("KX_BENCH_GLOOX_LOG"))
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ngloox.*=false"));
    QTemporaryDir appDir;
    KXTestEnv::useAppDir(appDir.path());

    KXProsodyServer server;
    for (const char *user : {"alice", "bob", "carol"}) {
        if (!server.addUser(QString::fromLatin1(user), kPassword))
            return failed("cannot register users");
    }
    if (!server.start())
        return failed(qPrintable(server.errorText()));
    HoldingRelay aliceRelay;
    HoldingRelay carolRelay;
    if (!aliceRelay.start(server.port()) || !carolRelay.start(server.port()))
        return failed("cannot listen for the relays");

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    KXConfiger::instance()->setImServer(server.domain(), QStringLiteral("127.0.0.1"), aliceRelay.port());
    IContextService *context = platform->getContextService();
    EventCounter events;
    platform->Register(&events, SLOT(onEvent(uint, KXEventMessage)));
    context->GetMySelf()->setID(QStringLiteral("alice"));
    KXImTiming timing;
    timing.caFile = server.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    auto im = std::make_shared<KXImAccountServiceImpl>(context, platform->getCodecImpl());
    im->Initalize(QStringLiteral("alice"), kPassword);
    if (!runUntil(20000, [&im] { return im->IsActive(); }))
        return failed("alice did not connect");

    const QString room = KXUtils::getRoomJid(im->RequestUniqueRoomName(), KXConfiger::instance()->getMucDomain());
    KXSession session;
    session.setID(room);
    session.setType(KXSessionRoom);
    for (const char *user : {"alice", "bob", "carol"})
        session.addUser(QString::fromLatin1(user));
    im->CreateSession(session);
    // The session reaches the context with the room's information, possibly
    // before the members are in.
    if (!runUntil(10000, [context, &room] { return context->GetSession(room) != nullptr; }))
        return failed("room not created");
    // prosody applies only the first item of an affiliation request, so the
    // creation above may have let bob in but not carol: add her on her own.
    if (!im->AddMembers(room, QStringLiteral("carol")))
        return failed("carol could not be made a member");

    BareReceiver carol(server.domain(), carolRelay.port(), server.caFile(), room);
    std::thread carolThread([&carol] { carol.run(); });
    const auto stopCarol = [&carol, &carolThread] {
        carol.m_stop = true;
        carolThread.join();
    };
    KXXmppPeer bob;
    if (!bob.start(server, QStringLiteral("bob"), kPassword)) {
        stopCarol();
        return failed("bob did not connect");
    }
    bob.send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'>"
                            "<history maxstanzas='0'/></x></presence>").arg(room));
    const auto bobJoined = [&bob] {
        return bob.count([](const QJsonObject &s) {
            return s.value("name").toString() == "presence" && s.value("xml").toString().contains("110");
        }) > 0;
    };
    if (!runUntil(10000, [&] { return carol.m_joined && bobJoined(); })) {
        stopCarol();
        return failed(carol.m_joined ? "bob did not enter the room" : "carol did not enter the room");
    }
    runUntil(300, [] { return false; }); // the presences of the others settle

    // bob's own copies, counted as they come in: a full count on every turn
    // of the loop would cost more than the rest of the loop.
    int scanned = bob.received().size();
    int echoed = 0;
    const auto echoes = [&bob, &scanned, &echoed] {
        const QList<QJsonObject> received = bob.received();
        for (; scanned < received.size(); ++scanned)
            echoed += received.at(scanned).value(QStringLiteral("type")).toString() == QLatin1String("groupchat");
        return echoed;
    };
    QVector<double> platformRates;
    QVector<double> bareRates;
    QVector<double> serverRates;
    bool routed = true;
    for (int round = 0; round < kRounds && routed; ++round) {
        events.watch.reset();
        carol.watch.reset();
        aliceRelay.hold();
        carolRelay.hold();
        const qint64 sendNs = nowNs();
        const QString key = QStringLiteral("r%1b{n}").arg(round);
        bob.sendRepeated(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>{&quot;sendMsgKey&quot;:"
                                        "&quot;%2&quot;,&quot;type&quot;:1,&quot;text&quot;:&quot;message {n}&quot;}"
                                        "</body></message>").arg(room, key),
                         kMessages);
        const int routedTotal = (round + 1) * kMessages;
        routed = runUntil(300000, [&echoes, routedTotal] { return echoes() >= routedTotal; });
        serverRates << kMessages / ((nowNs() - sendNs) / 1e9);
        waitQuiet(aliceRelay);
        waitQuiet(carolRelay);

        events.watch.mark();
        aliceRelay.release();
        runUntil(300000, [&events] { return events.watch.count >= kMessages; });
        carol.watch.mark();
        carolRelay.release();
        runUntil(120000, [&carol] { return carol.watch.count >= kMessages; });
        platformRates << events.watch.rate();
        bareRates << carol.watch.rate();
        std::printf("round %d platform %.0f msg/s bare_gloox %.0f msg/s ratio %.3f\n", round + 1,
                    platformRates.last(), bareRates.last(),
                    bareRates.last() > 0 ? platformRates.last() / bareRates.last() : 0.0);
        if (platformRates.last() <= 0 || bareRates.last() <= 0)
            break;
    }
    stopCarol();
    bob.stop();
    im.reset();

    if (!routed)
        return failed("bob's messages did not all come back to him");
    if (platformRates.last() <= 0) {
        std::fprintf(stderr, "platform: %d of %d messages\n", int(events.watch.count), kMessages);
        return failed("not every message reached the context");
    }
    if (bareRates.last() <= 0) {
        std::fprintf(stderr, "baseline: %d of %d messages\n", int(carol.watch.count), kMessages);
        return failed("the bare gloox baseline did not receive every message");
    }
    const auto median = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    std::printf("im_room_receive_platform %.0f msg/s\n", median(platformRates));
    std::printf("im_room_receive_bare_gloox %.0f msg/s\n", median(bareRates));
    std::printf("im_room_route_server %.0f msg/s\n", median(serverRates));
    std::printf("ratio %.3f x\n", median(platformRates) / median(bareRates));
    return 0;
}

#include "bench_im_room_receive.moc"
