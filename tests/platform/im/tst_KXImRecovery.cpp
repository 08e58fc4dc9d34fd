/*
 * Takes the server away from a logged-in IM account and checks that the account comes back, that
 * messages flow again and that none arrives twice. The slots run in declaration order and share
 * state: the first one needs only a mute listener, the second starts the real server, logs alice
 * in and creates the room, and the last two build on that connection and room, so they cannot run
 * alone. What alice receives is read from the platform's context and the recorded platform events;
 * what she sends is read from the stanzas bob collected. As bob's connection dies with the server
 * too, he is replaced after each kill and his earlier stanzas are kept for the counts.
 */
#include "platform/im/KXImAccountServiceImpl.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXMemoryPersistence.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXStubCodec.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"
#include "tests/fixtures/KXXmppTestServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("s3cret-pw");
constexpr int kRestarts = 10;
// Per round alice sends 5 room messages and bob sends 5 one to one and 5 in the room, so ten
// rounds check 50 ids of hers and 100 of his.
constexpr int kBurst = 5;

QString body(const QString &id, const QString &text)
{
    return KXXmppPeer::chatBody(id, text);
}

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

// The IM account when its server goes away the hard way: a server that
// accepts and never speaks, and prosody killed (SIGKILL) and started again,
// so every stream it knew is gone, while both sides keep talking.
class tst_KXImRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentServerIsLeftAndRetried();
    void refusedResumptionLogsInAfresh();
    void hardRestartsLoseNothing();
    void roomCaughtUpOnReturn();

private:
    KXMessage *stored(const QString &session, const QString &id) const;
    bool startBob();
    void bobSays(const QString &id);
    int bobReceived(const QString &id) const;
    int added(const QString &id) const;

    QTemporaryDir m_appDir;
    std::unique_ptr<KXXmppTestServer> m_server = KXXmppTestServer::create();
    KXEventRecorder m_events;
    std::shared_ptr<KXImAccountServiceImpl> m_im;
    std::unique_ptr<KXXmppPeer> m_bob;
    QList<QJsonObject> m_bobHistory; // what every earlier bob received
    // Full room address, empty until the second test creates the room; startBob() uses the
    // emptiness to skip entering it.
    QString m_room;
};

// A bare name such as bob and a full room address both go through getRoomJid(), so one-to-one and
// room messages are looked up alike. Callers take null to mean that the message has not arrived
// yet.
KXMessage *tst_KXImRecovery::stored(const QString &session, const QString &id) const
{
    return context()->GetKXMessage(KXUtils::getRoomJid(session, KXConfiger::instance()->getMucDomain()), id);
}

bool tst_KXImRecovery::startBob()
{
    // Saved before the peer is replaced, or a message delivered once before a kill and once after
    // it would be counted as one.
    if (m_bob)
        m_bobHistory += m_bob->received();
    m_bob = std::make_unique<KXXmppPeer>();
    if (!m_bob->start(*m_server, QStringLiteral("bob"), kPassword))
        return false;
    // A returning bob asks for no room history: a replayed message would look like a second
    // delivery to bobReceived().
    if (!m_room.isEmpty())
        m_bob->send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'>"
                                   "<history maxstanzas='0'/></x></presence>").arg(m_room));
    return true;
}

void tst_KXImRecovery::bobSays(const QString &id)
{
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='%1'><body>%2</body></message>")
                    .arg(id, body(id, QStringLiteral("from bob"))));
}

// Counts room deliveries over all of bob's connections, the earlier ones from the history and the
// present one from the peer itself. The id is searched together with its quotation marks, so it
// does not match as part of a longer id.
int tst_KXImRecovery::bobReceived(const QString &id) const
{
    const auto match = [id](const QJsonObject &s) {
        return s.value(QStringLiteral("name")).toString() == QLatin1String("message")
            && s.value(QStringLiteral("type")).toString() == QLatin1String("groupchat")
            && s.value(QStringLiteral("body")).toString().contains(QStringLiteral("\"%1\"").arg(id));
    };
    int count = int(std::count_if(m_bobHistory.cbegin(), m_bobHistory.cend(), match));
    return count + (m_bob ? m_bob->count(match) : 0);
}

// Counts how often the platform announced the message as added since the recorder was last
// cleared. Clearing m_events in one of the later tests would hide duplicates from this count.
int tst_KXImRecovery::added(const QString &id) const
{
    int count = 0;
    for (const KXEventRecorder::Event &event : m_events.events())
        count += event.first == KXPlatformEvent::MessageAdded && event.second.getInfoString() == id ? 1 : 0;
    return count;
}

void tst_KXImRecovery::initTestCase()
{
    KXTestEnv::useAppDir(m_appDir.path());
    QVERIFY(m_server->addUser(QStringLiteral("alice"), kPassword));
    QVERIFY(m_server->addUser(QStringLiteral("bob"), kPassword));

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    context()->GetMySelf()->setID(QStringLiteral("alice"));

    // Short waits keep the many reconnections quick. They are set through the class, before the
    // first account is created, and serve every account made here.
    KXImTiming timing;
    timing.retryWaitMs = 300;
    timing.heartbeatMs = 1000;
    timing.sendAckTimeoutMs = 5000;
    timing.loginTimeoutMs = 1500;
    timing.caFile = m_server->caFile();
    KXImAccountServiceImpl::setTiming(timing);
}

void tst_KXImRecovery::cleanupTestCase()
{
    // Both clients go before the server stops, so that neither is left reconnecting to a server
    // that is gone.
    m_bob.reset();
    m_im.reset();
    m_server->stop();
}

void tst_KXImRecovery::silentServerIsLeftAndRetried()
{
    // Takes the connection, then never says a word: the stream opens and
    // never becomes usable. The account must give it up and try again.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> accepted;
    // One signal may stand for several waiting connections, hence the loop. The sockets belong to
    // the listener and stay open until it is destroyed, so it is the account that has to give up.
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            accepted << socket;
    });
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), silent.serverPort());
    {
        // The inner scope ends the account while the listener still exists.
        KXImAccountServiceImpl im(context(), KXPlatform::instance()->getCodecImpl());
        im.Initalize(QStringLiteral("alice"), kPassword);
        // A third connection means that two attempts were given up. Two login timeouts and two
        // retry waits come to 2 x (1500 + 300) = 3600 ms, well inside the limit.
        QTRY_VERIFY_WITH_TIMEOUT(accepted.size() >= 3, 15000);
        QVERIFY(!im.IsActive());
    }
    QCOMPARE(m_events.count(KXPlatformEvent::ImConnected), 0);
}

void tst_KXImRecovery::refusedResumptionLogsInAfresh()
{
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    KXConfiger::instance()->setImServer(m_server->domain(), QStringLiteral("127.0.0.1"), m_server->port());
    m_events.clear();
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 15000);
    QVERIFY(startBob());

    m_room = m_im->RequestUniqueRoomName();
    QVERIFY(!m_room.isEmpty());
    // The service hands out a name; the full address is needed both as session id and as the
    // target of bob's stanzas.
    m_room = KXUtils::getRoomJid(m_room, KXConfiger::instance()->getMucDomain());
    KXSession session;
    session.setID(m_room);
    session.setName(QStringLiteral("恢复测试"));
    session.setType(KXSessionRoom);
    session.addUser(QStringLiteral("alice"));
    session.addUser(QStringLiteral("bob"));
    m_im->CreateSession(session);
    QTRY_VERIFY_WITH_TIMEOUT(context()->GetSession(m_room), 10000);

    // The server forgets every stream: the account's resumption is refused.
    m_server->kill();
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
    QVERIFY(startBob());
    // IsActive() alone could still speak for the connection just killed. The reconnect event,
    // counted since the clear above, shows that the loss was noticed.
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImReconnected) >= 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    bobSays(QStringLiteral("after-kill"));
    QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("bob"), QStringLiteral("after-kill")), 20000);

    // The fresh session entered the room again: what bob says there arrives.
    QTRY_VERIFY_WITH_TIMEOUT(m_bob->count([](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("xml").toString().contains("alice");
    }) > 0, 20000);
    // Sent only after the new bob has seen alice's presence, so it reaches her as a live message
    // and not as room history.
    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='room-after-kill'><body>%2</body></message>")
                    .arg(m_room, body(QStringLiteral("room-after-kill"), QStringLiteral("still here?"))));
    QTRY_VERIFY_WITH_TIMEOUT(stored(m_room, QStringLiteral("room-after-kill")), 20000);
}

void tst_KXImRecovery::hardRestartsLoseNothing()
{
    QVERIFY(!m_room.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    // Logged so that a failing run can be repeated with the same waits; only the pause before each
    // kill draws on it.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo() << "random moments from seed" << seed;
    QRandomGenerator random(seed);
    QStringList aliceSent;
    QStringList bobSent;
    QList<qint64> recoveryMs;

    for (int round = 0; round < kRestarts; ++round) {
        // Both ways at once, one to one and in the room; the server dies at
        // a random moment of it. (The account sends every message through a
        // room: its sessions are rooms.)
        for (int n = 0; n < kBurst; ++n) {
            const QString mine = QStringLiteral("a%1-%2").arg(round).arg(n);
            KXMessage outgoing;
            outgoing.setID(mine);
            outgoing.setBody(QStringLiteral("from alice"));
            m_im->SendIMMessage(m_room, outgoing);
            aliceSent << mine;
            const QString theirs = QStringLiteral("b%1-%2").arg(round).arg(n);
            bobSays(theirs);
            bobSent << theirs;
            // The prefix keeps the room copy apart from the one-to-one copy: round 3, n 2 gives
            // b3-2 and rb3-2, and each is checked for duplicates on its own.
            m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='r%2'><body>%3</body></message>")
                            .arg(m_room, theirs, body(QStringLiteral("r") + theirs, QStringLiteral("to all"))));
            bobSent << QStringLiteral("r") + theirs;
        }
        // Waits 0 to 399 ms, so the kill may hit the burst before, during or after its delivery.
        QTest::qWait(int(random.bounded(400)));
        m_server->kill();
        // The clock starts once the server is dead, so the figure includes the server's own start
        // and bob's login.
        QElapsedTimer down;
        down.start();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));
        QVERIFY(startBob());
        // Said while alice may still be away: kept for her by the server.
        const QString waiting = QStringLiteral("b%1-waiting").arg(round);
        bobSays(waiting);
        QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 30000);
        recoveryMs << down.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("bob"), waiting), 20000);

        // Once both are back, messages get through each way again.
        const QString live = QStringLiteral("b%1-live").arg(round);
        bobSays(live);
        QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("bob"), live), 20000);
        const QString reply = QStringLiteral("a%1-live").arg(round);
        KXMessage outgoing;
        outgoing.setID(reply);
        outgoing.setBody(QStringLiteral("back"));
        m_im->SendIMMessage(m_room, outgoing);
        QTRY_COMPARE_WITH_TIMEOUT(bobReceived(reply), 1, 20000);
        // Waited for separately, as bob may have the message before the room's copy has confirmed
        // it to alice.
        QTRY_COMPARE_WITH_TIMEOUT(stored(m_room, reply)->getSendStatus(), KXMessage::Sent, 20000);
    }

    // Every message alice sent ends confirmed or failed, never "sending",
    // and none reached bob twice.
    for (const QString &id : qAsConst(aliceSent)) {
        QTRY_VERIFY2_WITH_TIMEOUT(stored(m_room, id) && stored(m_room, id)->getSendStatus() != KXMessage::Sending,
                                  qPrintable(id), 20000);
        // Zero is allowed: a message caught by the kill may end as failed without reaching bob.
        QVERIFY2(bobReceived(id) <= 1, qPrintable(id));
    }
    // Nothing bob said arrived twice.
    for (const QString &id : qAsConst(bobSent))
        QVERIFY2(added(id) <= 1, qPrintable(id));

    // With ten rounds the median is the entry at index 5, the upper of the two middle values. The
    // times are only reported; no limit is set on them.
    std::sort(recoveryMs.begin(), recoveryMs.end());
    qInfo() << "active again after a restart (ms): median" << recoveryMs.at(recoveryMs.size() / 2) << "worst"
            << recoveryMs.last();
}

void tst_KXImRecovery::roomCaughtUpOnReturn()
{
    // Said while alice is away: entering again, she asks the room for what
    // came since her last message (within the history it keeps) and takes
    // nothing twice.
    QVERIFY(!m_room.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='before-away'><body>%2</body></message>")
                    .arg(m_room, body(QStringLiteral("before-away"), QStringLiteral("see you"))));
    // This must be stored before alice leaves, as it is the last message she knows and marks where
    // catching up begins.
    QTRY_VERIFY_WITH_TIMEOUT(stored(m_room, QStringLiteral("before-away")), 20000);
    m_im.reset(); // logs out, leaving the room
    QTest::qWait(1100); // the room's stamps have whole seconds
    constexpr int kAway = 15; // the test servers keep 20
    for (int n = 0; n < kAway; ++n) {
        const QString id = QStringLiteral("away-%1").arg(n);
        m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='%2'><body>%3</body></message>")
                        .arg(m_room, id, body(id, QStringLiteral("while you were out"))));
    }
    // The server handles one client's stanzas in order, so the answer to this ping shows that it
    // has taken the messages above before alice returns.
    m_bob->send(QStringLiteral("<iq type='get' to='%1' id='said'><ping xmlns='urn:xmpp:ping'/></iq>")
                    .arg(m_server->domain()));
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) { return s.value("id").toString() == "said"; }) == 1);

    // A new account object, but the platform's context still holds the messages stored earlier,
    // which is what duplicates are judged against.
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_im->JoinRoom(m_room);
    for (int n = 0; n < kAway; ++n)
        QTRY_VERIFY2_WITH_TIMEOUT(stored(m_room, QStringLiteral("away-%1").arg(n)), qPrintable(QString::number(n)),
                                  20000);
    // The room's history may hand this message out again; exactly one added event shows that the
    // repeat was dropped.
    QCOMPARE(added(QStringLiteral("before-away")), 1);
}

QTEST_GUILESS_MAIN(tst_KXImRecovery)
#include "tst_KXImRecovery.moc"
