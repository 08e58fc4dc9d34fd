// Room messages into the context: bob (a scripted peer) sends kMessages room
// messages through prosody; alice's platform account receives them into the
// context (in-memory persistence) while a bare gloox client, carol, receives
// the same messages. Prints both rates and their ratio.
//
// The baseline needs the XMPP library itself, so this program includes gloox
// directly; it uses the platform's TLS so both sides pay the same for it.
#include "platform/core/IContextService.h"
#include "platform/core/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/im/KXImAccountServiceImpl.h"
#include "platform/im/KXTlsOpenSsl.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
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
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

#include <gloox/client.h>
#include <gloox/connectionlistener.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/mucroomhandler.h>

namespace {

constexpr int kMessages = 10000;
const QString kPassword = QStringLiteral("bench-pw");

// The baseline: counts the room's messages with bob's body, nothing else.
class BareReceiver : public gloox::ConnectionListener, public gloox::MUCRoomHandler
{
public:
    BareReceiver(const KXProsodyServer &server, const QString &room)
        : m_client(gloox::JID("carol@" + server.domain().toStdString() + "/bench"), kPassword.toStdString(),
                   server.port())
        , m_room(&m_client, gloox::JID(room.toStdString() + "/carol"), this)
    {
        m_client.setServer("127.0.0.1");
        m_client.setTls(gloox::TLSRequired);
        m_client.setEncryptionImpl(new KXTlsOpenSsl(&m_client, server.domain().toStdString(),
                                                    server.caFile().toStdString()));
        m_client.registerConnectionListener(this);
        m_room.setRequestHistory(0, gloox::MUCRoom::HistoryMaxStanzas);
    }

    void run()
    {
        m_client.connect(false);
        while (!m_stop && m_client.recv(50) == gloox::ConnNoError) {
        }
    }

    void onConnect() override { m_room.join(); }
    void onDisconnect(gloox::ConnectionError) override {}
    bool onTLSConnect(const gloox::CertInfo &info) override { return info.status == gloox::CertOk; }
    void handleMUCParticipantPresence(gloox::MUCRoom *, const gloox::MUCRoomParticipant p,
                                      const gloox::Presence &) override
    {
        if (p.flags & gloox::UserSelf)
            m_joined = true;
    }
    void handleMUCMessage(gloox::MUCRoom *, const gloox::Message &msg, bool) override
    {
        if (msg.from().resource() != "bob" || msg.body().empty())
            return;
        if (m_count++ == 0)
            m_clock.start();
        if (m_count == kMessages)
            m_elapsedMs = m_clock.nsecsElapsed() / 1e6;
    }
    bool handleMUCRoomCreation(gloox::MUCRoom *) override { return false; }
    void handleMUCSubject(gloox::MUCRoom *, const std::string &, const std::string &) override {}
    void handleMUCInviteDecline(gloox::MUCRoom *, const gloox::JID &, const std::string &) override {}
    void handleMUCError(gloox::MUCRoom *, gloox::StanzaError) override {}
    void handleMUCInfo(gloox::MUCRoom *, int, const std::string &, const gloox::DataForm *) override {}
    void handleMUCItems(gloox::MUCRoom *, const gloox::Disco::ItemList &) override {}

    gloox::Client m_client;
    gloox::MUCRoom m_room;
    std::atomic_bool m_joined{false};
    std::atomic_bool m_stop{false};
    std::atomic_int m_count{0};
    std::atomic<double> m_elapsedMs{0};
    QElapsedTimer m_clock;
};

int failed(const char *what)
{
    std::fprintf(stderr, "bench_im_room_receive: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("KX_FIXTURES_DIR", QByteArray(KX_FIXTURES_DIR));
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

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    KXConfiger::instance()->setImServer(server.domain(), QStringLiteral("127.0.0.1"), server.port());
    IContextService *context = platform->getContextService();
    KXEventRecorder events; // the context's own structures are not for reading while the IM thread writes
    platform->Register(&events, SLOT(onEvent(uint, KXEventMessage)));
    context->GetMySelf()->setID(QStringLiteral("alice"));
    KXImTiming timing;
    timing.caFile = server.caFile();
    KXImAccountServiceImpl::setTiming(timing);

    auto im = std::make_shared<KXImAccountServiceImpl>();
    im->Initalize(QStringLiteral("alice"), kPassword);
    QDeadlineTimer connectWait(20000);
    while (!im->IsActive() && !connectWait.hasExpired())
        QThread::msleep(20);
    if (!im->IsActive())
        return failed("alice did not connect");

    const QString room = KXUtils::getRoomJid(im->RequestUniqueRoomName());
    KXSession session;
    session.setID(room);
    session.setType(KXSessionRoom);
    session.addUser(QStringLiteral("alice"));
    session.addUser(QStringLiteral("bob"));
    session.addUser(QStringLiteral("carol"));
    im->CreateSession(session);
    QDeadlineTimer roomWait(10000);
    while (!context->GetSession(room) && !roomWait.hasExpired())
        QThread::msleep(20);
    if (!context->GetSession(room))
        return failed("room not created");

    BareReceiver carol(server, room);
    std::thread carolThread([&carol] { carol.run(); });
    KXXmppPeer bob;
    if (!bob.start(server, QStringLiteral("bob"), kPassword))
        return failed("bob did not connect");
    bob.send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'>"
                            "<history maxstanzas='0'/></x></presence>").arg(room));
    QDeadlineTimer joinWait(10000);
    while (!carol.m_joined && !joinWait.hasExpired())
        QThread::msleep(20);
    QThread::msleep(500);
    QCoreApplication::processEvents();
    events.clear();

    bob.sendRepeated(QStringLiteral("<message type='groupchat' to='%1' id='b{n}'><body>{&quot;sendMsgKey&quot;:"
                                    "&quot;b{n}&quot;,&quot;type&quot;:1,&quot;text&quot;:&quot;message {n}&quot;}"
                                    "</body></message>").arg(room),
                     kMessages);
    QElapsedTimer platformClock;
    bool started = false;
    double platformMs = 0;
    QDeadlineTimer runWait(300000);
    while (!runWait.hasExpired()) {
        QCoreApplication::processEvents();
        const int received = events.count(16);
        if (received && !started) {
            platformClock.start();
            started = true;
        }
        if (received >= kMessages) {
            platformMs = platformClock.nsecsElapsed() / 1e6;
            break;
        }
        QThread::msleep(1);
    }
    QDeadlineTimer carolWait(60000);
    while (carol.m_count < kMessages && !carolWait.hasExpired())
        QThread::msleep(5);
    carol.m_stop = true;
    carolThread.join();
    bob.stop();
    im.reset();
    if (platformMs <= 0)
        return failed("not every message reached the context");
    const double platformRate = kMessages / (platformMs / 1000.0);
    std::printf("im_room_receive_platform %.0f msg/s\n", platformRate);
    if (carol.m_elapsedMs <= 0) {
        std::fprintf(stderr, "baseline: %d messages, joined %d\n", int(carol.m_count), int(carol.m_joined));
        return failed("the bare gloox baseline did not receive every message");
    }
    const double bareRate = kMessages / (carol.m_elapsedMs / 1000.0);
    std::printf("im_room_receive_bare_gloox %.0f msg/s\n", bareRate);
    std::printf("ratio %.3f\n", platformRate / bareRate);
    return 0;
}
