#include "platform/im/KXImAccountServiceImpl.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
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

#include <QtTest>

#include <atomic>
#include <memory>

namespace {

const QString kPassword = QStringLiteral("s3cret-pw");
// The server's stamps have whole seconds, from the kernel's coarse clock,
// which runs a tick or more behind the one the test reads (more on a busy
// machine): a stamp may name the second before the test's own time.
constexpr quint64 kStampSlackMs = 3000;

QString body(const QString &id, const QString &text)
{
    return KXXmppPeer::chatBody(id, text);
}

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

} // namespace

// The IM account against a real prosody: alice is the platform's account,
// bob (and a forger) are scripted peers.
class tst_KXImAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void loginRaisesConnected();
    void offlineMessageIsMarkedDelayed();
    void senderStampsAreNotBelieved_data();
    void senderStampsAreNotBelieved();
    void forgedCarbonIsIgnored();
    void replyToDirectChatReachesThePeer();
    void chatsFollowANormalMessage();
    void roomMessagesBothWays();
    void memberAddSucceedsAndTimesOut();
    void memberChangeWithDoneNeverWaits_data();
    void memberChangeWithDoneNeverWaits();
    void membersListedOnRequestAndNotice();
    void roomMessageBeforeEnteringIsKept();
    void transferLeavesOnlyAfterTheAdd();
    void nonMemberIsRefused();
    void listedMemberSendsWithoutChangingTheRoom();
    void adminNamesMembersWithoutLoweringTheRanked();
    void namingMembersLeavesAnAbsentOwnerAlone();
    void namingMembersAnswersForEach_data();
    void namingMembersAnswersForEach();
    void refusedMembersEndTheCreation();
    void sendWhileDisconnectedFails();
    void noticesOnlyFromTheirServices();
    void heartbeatDropsSilentServer();
    void serverRestartLosesNothing();
    void conflictStopsReconnecting();

private:
    KXMessage *stored(const QString &peer, const QString &id) const;
    QString createRoom(const QStringList &members);
    // bob's own members-only room with the members he names, once the
    // server took them.
    void makeBobsRoom(const QString &room, const QStringList &members);
    // The room as alice's client lists it.
    static void listRoom(const QString &room, const QStringList &members);
    // bob makes alice an administrator of his room, once the server took it.
    void makeAliceAdmin(const QString &room);
    // alice's client adds carol to the room's members and names them; the
    // room's answer: 1 agreed, -1 refused.
    int nameCarolIn(const QString &room);
    // The same with the answer for each: the users the room refused, or
    // {"no answer"} when none came in time.
    QStringList nameIn(const QString &room, const QStringList &users);
    // bob's room with alice as an administrator; when bob leaves, the room
    // stays his, and this returns once he has left.
    void makeAdministeredRoom(const QString &room, bool ownerLeaves);
    // Whether the room lists the bare JID under the affiliation, as bob asks it.
    bool bobSees(const QString &room, const QString &affiliation, const QString &jid);
    // A new account object logs in: the client as after a restart, holding no room.
    void restartClient();

    QTemporaryDir m_appDir;
    std::unique_ptr<KXXmppTestServer> m_server = KXXmppTestServer::create();
    KXEventRecorder m_events;
    std::shared_ptr<KXImAccountServiceImpl> m_im;
    std::unique_ptr<KXXmppPeer> m_bob;
    QString m_room;
};

KXMessage *tst_KXImAccount::stored(const QString &session, const QString &id) const
{
    return context()->GetKXMessage(KXUtils::getRoomJid(session, KXConfiger::instance()->getMucDomain()), id);
}

void tst_KXImAccount::initTestCase()
{
    KXTestEnv::useAppDir(m_appDir.path());
    QVERIFY(m_server->addUser(QStringLiteral("alice"), kPassword));
    QVERIFY(m_server->addUser(QStringLiteral("bob"), kPassword));
    QVERIFY(m_server->addUser(QStringLiteral("carol"), kPassword));
    QVERIFY2(m_server->start(), qPrintable(m_server->errorText()));

    KXPlatform *platform = KXPlatform::instance();
    platform->init(new KXStubBusiProcess, new KXMemoryPersistence, new KXStubCodec);
    platform->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    platform->RegistPlatFormLog(&m_events, SLOT(onLog(QString)));
    KXConfiger::instance()->setImServer(m_server->domain(), QStringLiteral("127.0.0.1"), m_server->port());
    context()->GetMySelf()->setID(QStringLiteral("alice"));

    KXImTiming timing;
    timing.retryWaitMs = 300;
    timing.heartbeatMs = 400;
    // A busy machine can hold the server silent for seconds (ejabberd once
    // answered nothing for two right after the login): only a pause this test
    // makes itself may look like a dead server.
    timing.heartbeatMisses = 15;
    timing.sendAckTimeoutMs = 4000;
    timing.caFile = m_server->caFile();
    KXImAccountServiceImpl::setTiming(timing);
    KXImAccountServiceImpl::setMemberWaitSecs(2);

    // Waiting for alice while she is away: delivered later from storage.
    m_bob = std::make_unique<KXXmppPeer>();
    QVERIFY(m_bob->start(*m_server, QStringLiteral("bob"), kPassword));
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='offline-1'><body>%1</body></message>")
                    .arg(body(QStringLiteral("offline-1"), QStringLiteral("while you were out"))));
    // The server answers in order: once it answers this, the message is stored.
    m_bob->send(QStringLiteral("<iq type='get' to='kx.test' id='stored'><ping xmlns='urn:xmpp:ping'/></iq>"));
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) { return s.value("id").toString() == "stored"; }) == 1);
}

void tst_KXImAccount::cleanupTestCase()
{
    m_bob.reset();
    m_im.reset();
    m_server->stop();
}

void tst_KXImAccount::loginRaisesConnected()
{
    QVERIFY(!KXImAccountServiceImpl(context(), nullptr).IsActive());
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    m_im->Initalize(QStringLiteral("alice"), kPassword); // only the first counts
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 15000);
    QTRY_COMPARE(m_events.count(KXPlatformEvent::ImConnected), 1);
    QCOMPARE(m_events.count(KXPlatformEvent::ImReconnected), 0);
    for (const QString &line : m_events.logLines())
        QVERIFY2(!line.contains(kPassword), qPrintable(line));
}

void tst_KXImAccount::offlineMessageIsMarkedDelayed()
{
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("offline-1")));
    KXMessage *message = stored(QStringLiteral("bob"), QStringLiteral("offline-1"));
    QVERIFY(message->isDelay());
    QCOMPARE(message->getSenderId(), QStringLiteral("bob"));
    QCOMPARE(message->getBody(), QStringLiteral("while you were out"));
}

void tst_KXImAccount::senderStampsAreNotBelieved_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("delayFrom");

    QTest::newRow("delay naming the sender") << "c1" << "bob@kx.test/peer";
    QTest::newRow("delay naming our server") << "c2" << "kx.test";
}

void tst_KXImAccount::senderStampsAreNotBelieved()
{
    QFETCH(QString, id);
    QFETCH(QString, delayFrom);

    // Only the service says when a message was sent: a stamp or delay bob
    // wrote himself places nothing in time, whoever it names.
    m_events.clear();
    const auto before = quint64(QDateTime::currentMSecsSinceEpoch());
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='%1'><body>%2</body>"
                               "<kxstamp>2030-01-02T03:04:05Z</kxstamp>"
                               "<delay xmlns='urn:xmpp:delay' from='%3' stamp='2001-01-01T00:00:00Z'/></message>")
                    .arg(id, body(id, QStringLiteral("hello")), delayFrom));
    QTRY_VERIFY(stored(QStringLiteral("bob"), id));
    const auto after = quint64(QDateTime::currentMSecsSinceEpoch());
    KXMessage *message = stored(QStringLiteral("bob"), id);
    QVERIFY2(message->getTime() + kStampSlackMs >= before && message->getTime() <= after,
             qPrintable(QString::number(message->getTime())));
    QVERIFY(!message->isDelay());
    QCOMPARE(message->getSendStatus(), KXMessage::Sent);
    QTRY_VERIFY(m_events.count(KXPlatformEvent::MessageAdded) >= 1);
}

void tst_KXImAccount::forgedCarbonIsIgnored()
{
    // bob wraps a "copy" of a message alice supposedly sent to carol.
    m_bob->send(QStringLiteral(
        "<message type='chat' to='alice@kx.test' id='f1'><sent xmlns='urn:xmpp:carbons:2'>"
        "<forwarded xmlns='urn:xmpp:forward:0'><message xmlns='jabber:client' type='chat' "
        "from='alice@kx.test/other' to='carol@kx.test' id='forged'><body>%1</body></message></forwarded></sent>"
        "</message>").arg(body(QStringLiteral("forged"), QStringLiteral("not mine"))));
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-forged'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-forged"), QStringLiteral("marker"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("after-forged")));
    QVERIFY(!stored(QStringLiteral("carol"), QStringLiteral("forged")));
    QVERIFY(!stored(QStringLiteral("bob"), QStringLiteral("forged")));
}

void tst_KXImAccount::replyToDirectChatReachesThePeer()
{
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='d1'><body>%1</body></message>")
                    .arg(body(QStringLiteral("d1"), QStringLiteral("are you there?"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("d1")));

    // The reply goes to the conversation the message was filed in.
    KXMessage reply;
    reply.setID(QStringLiteral("d2"));
    reply.setBody(QStringLiteral("yes"));
    m_im->SendIMMessage(stored(QStringLiteral("bob"), QStringLiteral("d1"))->getSessionId(), reply);
    const auto replyTo = [](const QString &type) {
        return [type](const QJsonObject &s) {
            return s.value("type").toString() == type && s.value("body").toString().contains("d2");
        };
    };
    QTRY_COMPARE(m_bob->count(replyTo(QStringLiteral("chat"))), 1);
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("d2")));
    QTRY_COMPARE(stored(QStringLiteral("bob"), QStringLiteral("d2"))->getSendStatus(), KXMessage::Sent);
    QCOMPARE(m_bob->count(replyTo(QStringLiteral("groupchat"))), 0);
}

// The first word of a peer to a freshly started client is a normal message
// (one without a type): the peer's chats still arrive.
void tst_KXImAccount::chatsFollowANormalMessage()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    restartClient();
    if (QTest::currentTestFailed())
        return;
    m_bob->send(QStringLiteral("<message to='alice@kx.test/tavo' id='plain-1'><body>plain</body></message>"));
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-plain'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-plain"), QStringLiteral("and now a chat"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("after-plain")));
}

QString tst_KXImAccount::createRoom(const QStringList &members)
{
    const QString name = m_im->RequestUniqueRoomName();
    if (name.isEmpty())
        return QString();
    KXSession session;
    session.setID(KXUtils::getRoomJid(name, KXConfiger::instance()->getMucDomain()));
    session.setName(QStringLiteral("测试群"));
    session.setType(KXSessionRoom);
    for (const QString &member : members)
        session.addUser(member);
    m_im->CreateSession(session);
    return session.getID();
}

void tst_KXImAccount::makeBobsRoom(const QString &room, const QStringList &members)
{
    m_bob->send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(room));
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-config'><query "
                               "xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
                               "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                               "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                               "<field var='muc#roomconfig_whois'><value>anyone</value></field></x></query></iq>")
                    .arg(room));
    QString last = room + QStringLiteral("-config");
    if (!members.isEmpty()) {
        QString items;
        for (const QString &member : members)
            items += QStringLiteral("<item affiliation='member' jid='%1@kx.test'/>").arg(member);
        m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-members'><query "
                                   "xmlns='http://jabber.org/protocol/muc#admin'>%2</query></iq>")
                        .arg(room, items));
        last = room + QStringLiteral("-members");
    }
    QTRY_VERIFY(m_bob->count([last](const QJsonObject &s) {
        return s.value("id").toString() == last && s.value("type").toString() == "result";
    }) == 1);
}

void tst_KXImAccount::listRoom(const QString &room, const QStringList &members)
{
    KXSession session;
    session.setID(room);
    session.setType(KXSessionRoom);
    for (const QString &member : members)
        session.addUser(member);
    context()->OnAddSession(session);
}

void tst_KXImAccount::makeAliceAdmin(const QString &room)
{
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%1-admin'><query "
                               "xmlns='http://jabber.org/protocol/muc#admin'>"
                               "<item affiliation='admin' jid='alice@kx.test'/></query></iq>")
                    .arg(room));
    const QString id = room + QStringLiteral("-admin");
    QTRY_VERIFY(m_bob->count([id](const QJsonObject &s) {
        return s.value("id").toString() == id && s.value("type").toString() == "result";
    }) == 1);
}

int tst_KXImAccount::nameCarolIn(const QString &room)
{
    KXSession named;
    named.copyWithoutMessages(*context()->GetSession(room));
    named.addUser(QStringLiteral("carol"));
    context()->OnUpdateSession(named, KXSessionUpdate::Members);
    auto answer = std::make_shared<std::atomic_int>(0);
    m_im->ModifyMembers(room, [answer](bool agreed) { *answer = agreed ? 1 : -1; });
    // No answer in time reads as 0, which no caller expects.
    return QTest::qWaitFor([answer] { return *answer != 0; }, 15000) ? int(*answer) : 0;
}

QStringList tst_KXImAccount::nameIn(const QString &room, const QStringList &users)
{
    KXSession named;
    named.copyWithoutMessages(*context()->GetSession(room));
    for (const QString &user : users)
        named.addUser(user);
    context()->OnUpdateSession(named, KXSessionUpdate::Members);
    struct Answer
    {
        bool came = false;
        QStringList refused;
    };
    auto answer = std::make_shared<Answer>();
    m_im->ModifyMembers(room, IImAccountService::MemberAnswer([answer](bool answered, const QStringList &refused) {
        answer->came = true;
        answer->refused = answered ? refused : QStringList{QStringLiteral("no answer")};
    }));
    if (!QTest::qWaitFor([answer] { return answer->came; }, 15000))
        return {QStringLiteral("no answer")};
    return answer->refused;
}

void tst_KXImAccount::makeAdministeredRoom(const QString &room, bool ownerLeaves)
{
    makeBobsRoom(room, {});
    if (QTest::currentTestFailed())
        return;
    makeAliceAdmin(room);
    if (QTest::currentTestFailed() || !ownerLeaves)
        return;
    const QString kept = room + QStringLiteral("-kept");
    m_bob->send(QStringLiteral("<iq type='set' to='%1' id='%2'><query "
                               "xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
                               "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
                               "<field var='muc#roomconfig_persistentroom'><value>1</value></field>"
                               "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
                               "<field var='muc#roomconfig_whois'><value>anyone</value></field></x></query></iq>")
                    .arg(room, kept));
    QTRY_VERIFY(m_bob->count([&kept](const QJsonObject &s) {
        return s.value("id").toString() == kept && s.value("type").toString() == "result";
    }) == 1);
    m_bob->send(QStringLiteral("<presence type='unavailable' to='%1/bob'/>").arg(room));
    QTRY_VERIFY(m_bob->count([&room](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/bob"
            && s.value("type").toString() == "unavailable";
    }) >= 1);
}

bool tst_KXImAccount::bobSees(const QString &room, const QString &affiliation, const QString &jid)
{
    static int asked = 0;
    const QString id = QStringLiteral("list-%1").arg(++asked);
    m_bob->send(QStringLiteral("<iq type='get' to='%1' id='%2'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                               "<item affiliation='%3'/></query></iq>")
                    .arg(room, id, affiliation));
    const auto answer = [this, &id](const QString &holder) {
        return m_bob->count([&](const QJsonObject &s) {
            return s.value("id").toString() == id && s.value("type").toString() == "result"
                && s.value("xml").toString().contains(holder);
        });
    };
    return QTest::qWaitFor([&answer] { return answer(QString()) > 0; }, 10000) && answer(jid) == 1;
}

void tst_KXImAccount::restartClient()
{
    m_im.reset();
    m_im = std::make_shared<KXImAccountServiceImpl>(context(), KXPlatform::instance()->getCodecImpl());
    m_im->Initalize(QStringLiteral("alice"), kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
}

void tst_KXImAccount::roomMessagesBothWays()
{
    m_room = createRoom({QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});
    QVERIFY(!m_room.isEmpty());
    QVERIFY(m_room.endsWith(QStringLiteral("@muc.kx.test")));
    QTRY_VERIFY(context()->GetSession(m_room));
    QCOMPARE(context()->GetSession(m_room)->getName(), QStringLiteral("测试群"));

    // Every member may enter the members-only room, not only the first.
    KXXmppPeer carol;
    QVERIFY(carol.start(*m_server, QStringLiteral("carol"), kPassword));
    carol.send(QStringLiteral("<presence to='%1/cc'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(m_room));
    QTRY_VERIFY(carol.count([](const QJsonObject &s) {
        return s.value("name").toString() == "presence"
            && (s.value("xml").toString().contains("110") || s.value("type").toString() == "error");
    }) > 0);
    QCOMPARE(carol.count([](const QJsonObject &s) { return s.value("type").toString() == "error"; }), 0);
    carol.stop();

    // bob enters under a nick that names somebody else: the room still tells who he is.
    m_bob->send(QStringLiteral("<presence to='%1/carol'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(m_room));
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("xml").toString().contains("110");
    }) > 0);

    KXMessage outgoing;
    outgoing.setID(QStringLiteral("r1"));
    outgoing.setBody(QStringLiteral("大家好"));
    m_im->SendIMMessage(m_room, outgoing);
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) {
        return s.value("type").toString() == "groupchat" && s.value("body").toString().contains("r1");
    }) == 1);
    QTRY_VERIFY(stored(m_room, QStringLiteral("r1")));
    QTRY_COMPARE(stored(m_room, QStringLiteral("r1"))->getSendStatus(), KXMessage::Sent);

    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='r2'><body>%2</body></message>")
                    .arg(m_room, body(QStringLiteral("r2"), QStringLiteral("hi all"))));
    QTRY_VERIFY(stored(m_room, QStringLiteral("r2")));
    KXMessage *incoming = stored(m_room, QStringLiteral("r2"));
    QCOMPARE(incoming->getSenderId(), QStringLiteral("bob"));
    QCOMPARE(incoming->getSendStatus(), KXMessage::Sent);
    if (m_server->hasServiceModules())
        QVERIFY(incoming->roommates().contains(QStringLiteral("bob")));

    // A live message whose delay names the room was dated by its sender.
    const auto before = quint64(QDateTime::currentMSecsSinceEpoch());
    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='r3'><body>%2</body>"
                               "<delay xmlns='urn:xmpp:delay' from='%1' stamp='2001-01-01T00:00:00Z'/></message>")
                    .arg(m_room, body(QStringLiteral("r3"), QStringLiteral("back then"))));
    QTRY_VERIFY(stored(m_room, QStringLiteral("r3")));
    QVERIFY(!stored(m_room, QStringLiteral("r3"))->isDelay());
    QVERIFY(stored(m_room, QStringLiteral("r3"))->getTime() + kStampSlackMs >= before);
}

void tst_KXImAccount::memberAddSucceedsAndTimesOut()
{
    QVERIFY(!m_room.isEmpty());
    QVERIFY(m_im->AddMembers(m_room, QStringLiteral("carol")));
    QVERIFY(!m_im->AddMembers(QStringLiteral("unknown-room@muc.kx.test"), QStringLiteral("carol")));

    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    m_server->pause();
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!m_im->AddMembers(m_room, QStringLiteral("bob")));
    QVERIFY(waited.elapsed() >= 1500);
    m_server->resume();
}

void tst_KXImAccount::memberChangeWithDoneNeverWaits_data()
{
    QTest::addColumn<bool>("knownRoom");
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<bool>("outcome");

    QTest::newRow("server agrees") << true << true << true;
    QTest::newRow("server silent") << true << false << false;
    QTest::newRow("unknown room") << false << true << false;
}

void tst_KXImAccount::memberChangeWithDoneNeverWaits()
{
    QFETCH(bool, knownRoom);
    QFETCH(bool, serverAnswers);
    QFETCH(bool, outcome);
    QVERIFY(!m_room.isEmpty());
    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString room = knownRoom ? m_room : QStringLiteral("unknown-room@muc.kx.test");

    // The server holds its answer while the test looks at the window thread.
    m_server->pause();
    int answers = 0;
    bool answered = !outcome;
    m_im->AddMembers(room, QStringLiteral("carol"), [&answers, &answered](bool agreed) {
        ++answers;
        answered = agreed;
    });
    QCOMPARE(answers, 0);
    if (knownRoom)
        QCOMPARE(context()->GetSession(m_room)->getState(), KXSessionPending);
    QVERIFY(KXTestEnv::loopTurns());
    if (knownRoom)
        QCOMPARE(answers, 0);

    if (serverAnswers)
        m_server->resume();
    QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 10000);
    QCOMPARE(answered, outcome);
    m_server->resume();
}

void tst_KXImAccount::membersListedOnRequestAndNotice()
{
    if (!m_server->hasServiceModules())
        QSKIP("the member list and its notice come from the service's room module");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    KXSession session;
    session.copyWithoutMessages(*context()->GetSession(m_room));
    m_im->GetRoomMembers(session);
    QTRY_VERIFY(m_events.count(KXPlatformEvent::SessionMembersChanged) >= 1);
    QVERIFY(context()->GetSession(m_room)->members().contains(QStringLiteral("alice")));

    // The room's own notice that its members changed asks again.
    m_events.clear();
    const QString roomName = KXUtils::getRoomIdFromJid(m_room);
    m_bob->send(QStringLiteral("<message to='muc.kx.test'><relay xmlns='kx:test' to='alice@kx.test/tavo' room='%1' "
                               "nick='systemmucuser' subject='room_member_list'>members changed</relay></message>").arg(roomName));
    QTRY_VERIFY(m_events.count(KXPlatformEvent::SessionMembersChanged) >= 1);
}

void tst_KXImAccount::roomMessageBeforeEnteringIsKept()
{
    if (!m_server->hasServiceModules())
        QSKIP("the test server's room module relays the message");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    // The room service hands alice a message of a room her client never
    // entered: it is kept, under the room, from the nick's user.
    m_bob->send(QStringLiteral("<message to='muc.kx.test'><relay xmlns='kx:test' to='alice@kx.test/tavo' "
                               "room='unseen' nick='bob'>%1</relay></message>")
                    .arg(body(QStringLiteral("unseen-1"), QStringLiteral("before you came"))));
    // Anybody else's "room message" is not.
    m_bob->send(QStringLiteral("<message type='groupchat' to='alice@kx.test/tavo' id='fake-room'><body>%1</body></message>")
                    .arg(body(QStringLiteral("fake-room"), QStringLiteral("I am a room"))));
    m_bob->send(QStringLiteral("<message to='muc.kx.test'><relay xmlns='kx:test' to='alice@kx.test/tavo' "
                               "room='unseen' nick='bob'>%1</relay></message>")
                    .arg(body(QStringLiteral("unseen-2"), QStringLiteral("marker"))));
    const QString unseen = QStringLiteral("unseen@muc.kx.test");
    QTRY_VERIFY(stored(unseen, QStringLiteral("unseen-2")));
    QVERIFY(stored(unseen, QStringLiteral("unseen-1")));
    QCOMPARE(stored(unseen, QStringLiteral("unseen-1"))->getSenderId(), QStringLiteral("bob"));
    QCOMPARE(stored(unseen, QStringLiteral("unseen-1"))->getBody(), QStringLiteral("before you came"));
    QVERIFY(!stored(QStringLiteral("bob@muc.kx.test"), QStringLiteral("fake-room")));
    QVERIFY(!stored(QStringLiteral("bob"), QStringLiteral("fake-room")));
}

void tst_KXImAccount::transferLeavesOnlyAfterTheAdd()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString room = createRoom({QStringLiteral("alice"), QStringLiteral("bob")});
    QVERIFY(!room.isEmpty());
    QTRY_VERIFY(context()->GetSession(room));
    QVERIFY(!m_im->TransferRoom(QStringLiteral("no-such-room@muc.kx.test"), QStringLiteral("carol")));

    // The server does not answer the add: alice keeps the room.
    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    m_server->pause();
    QVERIFY(!m_im->TransferRoom(room, QStringLiteral("carol")));
    m_server->resume();
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_bob->send(QStringLiteral("<presence to='%1/bob'><x xmlns='http://jabber.org/protocol/muc'/></presence>").arg(room));
    QTRY_VERIFY(m_bob->count([room](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/bob";
    }) > 0);
    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='t1'><body>%2</body></message>")
                    .arg(room, body(QStringLiteral("t1"), QStringLiteral("still yours?"))));
    QTRY_VERIFY_WITH_TIMEOUT(stored(room, QStringLiteral("t1")), 20000);

    // Answered: carol runs the room, alice is gone from it.
    QVERIFY(m_im->TransferRoom(room, QStringLiteral("carol")));
    QTRY_VERIFY(m_bob->count([room](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/alice"
            && s.value("type").toString() == "unavailable";
    }) > 0);
    KXXmppPeer carol;
    QVERIFY(carol.start(*m_server, QStringLiteral("carol"), kPassword));
    carol.send(QStringLiteral("<iq type='get' to='%1' id='admins'><query xmlns='http://jabber.org/protocol/muc#admin'>"
                              "<item affiliation='admin'/></query></iq>").arg(room));
    QTRY_VERIFY(carol.count([](const QJsonObject &s) { return s.value("id").toString() == "admins"; }) > 0);
    QVERIFY(carol.count([](const QJsonObject &s) {
        return s.value("id").toString() == "admins" && s.value("type").toString() == "result"
            && s.value("xml").toString().contains("carol@kx.test");
    }) == 1);
}

void tst_KXImAccount::nonMemberIsRefused()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    // bob's own members-only room, which alice's client believes she is in.
    const QString closed = QStringLiteral("closed@muc.kx.test");
    makeBobsRoom(closed, {});
    if (QTest::currentTestFailed())
        return;
    listRoom(closed, {QStringLiteral("alice"), QStringLiteral("bob")});

    m_events.clear();
    KXMessage outgoing;
    outgoing.setID(QStringLiteral("refused-1"));
    outgoing.setBody(QStringLiteral("let me in"));
    m_im->SendIMMessage(closed, outgoing);
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::RoomError) >= 1, 10000);
    for (const KXEventRecorder::Event &event : m_events.events()) {
        if (event.first == KXPlatformEvent::RoomError)
            QCOMPARE(event.second.getID(), closed);
    }
    QTRY_VERIFY_WITH_TIMEOUT(stored(closed, QStringLiteral("refused-1"))
                                 && stored(closed, QStringLiteral("refused-1"))->getSendStatus() == KXMessage::SendFailed,
                             15000);
    QCOMPARE(m_bob->count([](const QJsonObject &s) { return s.value("id").toString() == "refused-1"; }), 0);
}

// bob owns the room and lists alice and carol: alice's client enters and
// sends without trying to name the members (only bob may), so nothing is
// refused and nothing says she is not a member.
void tst_KXImAccount::listedMemberSendsWithoutChangingTheRoom()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString listed = QStringLiteral("listed@muc.kx.test");
    makeBobsRoom(listed, {QStringLiteral("alice"), QStringLiteral("carol")});
    if (QTest::currentTestFailed())
        return;
    listRoom(listed, {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")});

    m_events.clear();
    KXMessage outgoing;
    outgoing.setID(QStringLiteral("listed-1"));
    outgoing.setBody(QStringLiteral("我在群里"));
    m_im->SendIMMessage(listed, outgoing);
    QTRY_VERIFY(m_bob->count([](const QJsonObject &s) {
        return s.value("type").toString() == "groupchat" && s.value("body").toString().contains("listed-1");
    }) == 1);
    QTRY_COMPARE(stored(listed, QStringLiteral("listed-1"))->getSendStatus(), KXMessage::Sent);
    // A refusal would have come back on the stream before the room's copy
    // of the message that marked it sent.
    QCOMPARE(m_events.count(KXPlatformEvent::RoomError), 0);
}

void tst_KXImAccount::adminNamesMembersWithoutLoweringTheRanked()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    // bob owns the room and makes alice one of its administrators; carol is
    // new. Naming the members makes carol one, and leaves bob and alice as
    // they are: the room refuses to make either a plain member.
    const QString room = QStringLiteral("ranked@muc.kx.test");
    makeAdministeredRoom(room, false);
    if (QTest::currentTestFailed())
        return;
    listRoom(room, {QStringLiteral("alice"), QStringLiteral("bob")});
    m_im->JoinRoom(room);
    QTRY_VERIFY(m_bob->count([&room](const QJsonObject &s) {
        return s.value("name").toString() == "presence" && s.value("from").toString() == room + "/alice";
    }) >= 1);
    // alice knows who holds which rank once her client has taken in the
    // occupants' presences, which the room sends before anything bob says
    // from now on.
    m_bob->send(QStringLiteral("<message type='groupchat' to='%1' id='ranked-in'><body>%2</body></message>")
                    .arg(room, body(QStringLiteral("ranked-in"), QStringLiteral("welcome"))));
    QTRY_VERIFY_WITH_TIMEOUT(stored(room, QStringLiteral("ranked-in")), 15000);

    QCOMPARE(nameCarolIn(room), 1);
}

// bob owns the room, made alice an administrator and left before she came:
// she never saw his presence, and her session does not name him owner.
// Adding carol names carol only, so the room agrees and bob stays owner.
void tst_KXImAccount::namingMembersLeavesAnAbsentOwnerAlone()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString room = QStringLiteral("absent-owner@muc.kx.test");
    makeAdministeredRoom(room, true);
    if (QTest::currentTestFailed())
        return;
    listRoom(room, {QStringLiteral("alice"), QStringLiteral("bob")});
    m_im->JoinRoom(room);

    QCOMPARE(nameCarolIn(room), 1);
    QVERIFY(bobSees(room, QStringLiteral("member"), QStringLiteral("carol@kx.test")));
    QVERIFY(bobSees(room, QStringLiteral("owner"), QStringLiteral("bob@kx.test")));
}

// The room of an absent owner, as above, answers for each member named:
// after a restart, when the client holds no room, as in the same connection.
// A member it refuses is told, and does not keep the others out.
void tst_KXImAccount::namingMembersAnswersForEach_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("after a restart") << "restarted@muc.kx.test" << true << QStringList{"carol"} << QStringList();
    QTest::newRow("after a restart, one of two refused")
            << "restarted-refusing@muc.kx.test" << true << QStringList{"no body", "carol"} << QStringList{"no body"};
    QTest::newRow("entered, one of two refused")
            << "refusing@muc.kx.test" << false << QStringList{"carol", "no body"} << QStringList{"no body"};
}

void tst_KXImAccount::namingMembersAnswersForEach()
{
    QFETCH(QString, room);
    QFETCH(bool, restart);
    QFETCH(QStringList, users);
    QFETCH(QStringList, refused);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    makeAdministeredRoom(room, true);
    if (QTest::currentTestFailed())
        return;
    listRoom(room, {QStringLiteral("alice"), QStringLiteral("bob")});
    m_im->JoinRoom(room);
    if (restart) {
        restartClient();
        if (QTest::currentTestFailed())
            return;
    }

    QCOMPARE(nameIn(room, users), refused);
    QVERIFY(bobSees(room, QStringLiteral("member"), QStringLiteral("carol@kx.test")));
    QVERIFY(bobSees(room, QStringLiteral("owner"), QStringLiteral("bob@kx.test")));
    QVERIFY(bobSees(room, QStringLiteral("admin"), QStringLiteral("alice@kx.test")));
    QTRY_COMPARE(context()->GetSession(room)->getState(), KXSessionIdle);
}

void tst_KXImAccount::refusedMembersEndTheCreation()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    // The server cannot make "no body" a member: the creation must end, and
    // say so, instead of waiting for ever.
    const QString room = createRoom({QStringLiteral("alice"), QStringLiteral("no body")});
    QVERIFY(!room.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::RoomError) >= 1, 10000);
    bool named = false;
    for (const KXEventRecorder::Event &event : m_events.events())
        named = named || (event.first == KXPlatformEvent::RoomError && event.second.getID() == room);
    QVERIFY(named);
    QVERIFY(!context()->GetSession(room));
}

void tst_KXImAccount::sendWhileDisconnectedFails()
{
    // The pause above may have cost the connection; wait until it is back.
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    m_server->pause();
    KXMessage outgoing;
    outgoing.setID(QStringLiteral("lost-1"));
    outgoing.setBody(QStringLiteral("into the void"));
    m_im->SendIMMessage(m_room, outgoing);
    QTRY_VERIFY_WITH_TIMEOUT(stored(m_room, QStringLiteral("lost-1"))
                                 && stored(m_room, QStringLiteral("lost-1"))->getSendStatus() == KXMessage::SendFailed,
                             15000);
    m_server->resume();
}

void tst_KXImAccount::noticesOnlyFromTheirServices()
{
    if (!m_server->hasServiceModules())
        QSKIP("the notice node is set up through the test server's publish-subscribe owner requests");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const auto answered = [this](const QString &id) {
        return m_bob->count([id](const QJsonObject &stanza) {
                   return stanza.value(QStringLiteral("name")).toString() == QLatin1String("iq")
                       && stanza.value(QStringLiteral("id")).toString() == id;
               }) > 0;
    };
    // A delivery notice from a peer instead of the server, and a notice
    // event that did not come from the publish-subscribe service.
    m_bob->send(QStringLiteral("<message to='alice@kx.test' id='amp-forged'><amp xmlns='http://jabber.org/protocol/amp' "
                               "status='notify' from='alice@kx.test/tavo' to='carol@kx.test'/></message>"));
    m_bob->send(QStringLiteral("<message to='alice@kx.test' id='ev-forged'><event "
                               "xmlns='http://jabber.org/protocol/pubsub#event'><items node='kx'><item id='1'>"
                               "<content xmlns='kx:notice'>{\"seq\":\"forged-notice\"}</content></item></items>"
                               "</event></message>"));
    // The service's own event for a node alice was subscribed to.
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='create'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub'><create node='kx'/></pubsub></iq>"));
    QTRY_VERIFY(answered(QStringLiteral("create")));
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='subscribe'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub#owner'><subscriptions node='kx'>"
                               "<subscription jid='alice@kx.test' subscription='subscribed'/></subscriptions>"
                               "</pubsub></iq>"));
    QTRY_VERIFY(answered(QStringLiteral("subscribe")));
    m_bob->send(QStringLiteral("<iq type='set' to='pubsub.kx.test' id='publish'><pubsub "
                               "xmlns='http://jabber.org/protocol/pubsub'><publish node='kx'><item id='2'>"
                               "<content xmlns='kx:notice'>{\"seq\":\"real-notice\"}</content></item>"
                               "</publish></pubsub></iq>"));
    QTRY_VERIFY_WITH_TIMEOUT(context()->GetNotifyMessage(QStringLiteral("real-notice")), 10000);
    QVERIFY(!context()->GetNotifyMessage(QStringLiteral("forged-notice")));
    QVERIFY(!stored(QStringLiteral("carol"), QStringLiteral("amp-forged")));
}

void tst_KXImAccount::heartbeatDropsSilentServer()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    if (!m_server->canPause())
        QSKIP("the server cannot be paused and resumed reliably");
    m_server->pause();
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImDisconnected) >= 1, 30000);
    QVERIFY(!m_im->IsActive());
    m_server->resume();
    // Events of the earlier reconnection may still be queued: look past the 9.
    QTRY_VERIFY_WITH_TIMEOUT(m_events.types().lastIndexOf(8) > m_events.types().indexOf(9), 20000);
    QTRY_VERIFY(m_im->IsActive());
}

void tst_KXImAccount::serverRestartLosesNothing()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='before-restart'><body>%1</body></message>")
                    .arg(body(QStringLiteral("before-restart"), QStringLiteral("one"))));
    QTRY_VERIFY(stored(QStringLiteral("bob"), QStringLiteral("before-restart")));
    QVERIFY2(m_server->restart(), qPrintable(m_server->errorText()));
    m_bob = std::make_unique<KXXmppPeer>();
    QVERIFY(m_bob->start(*m_server, QStringLiteral("bob"), kPassword));
    // ejabberd may keep a message that arrives between the new session's
    // binding and its presence stored until the next login: there bob waits.
    if (m_server->name() != QLatin1String("prosody"))
        QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImReconnected) >= 1, 20000);
    m_bob->send(QStringLiteral("<message type='chat' to='alice@kx.test' id='after-restart'><body>%1</body></message>")
                    .arg(body(QStringLiteral("after-restart"), QStringLiteral("two"))));
    QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImReconnected) >= 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("bob"), QStringLiteral("after-restart")), 20000);
    int copies = 0;
    const QString bobRoom = KXUtils::getRoomJid(QStringLiteral("bob"), KXConfiger::instance()->getMucDomain());
    for (KXMessage *message : context()->GetSession(bobRoom)->getMsgList())
        copies += message->getID() == QLatin1String("after-restart") ? 1 : 0;
    QCOMPARE(copies, 1);
}

void tst_KXImAccount::conflictStopsReconnecting()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    m_events.clear();
    // A server still busy after the restart above may leave the account's
    // pings unanswered: the account then drops the stream before the conflict
    // reaches it, reconnects, and takes its resource back from the intruder,
    // who tries again.
    std::unique_ptr<KXXmppPeer> intruder;
    for (int attempt = 0; attempt < 3 && m_events.count(KXPlatformEvent::ImLoggedInElsewhere) == 0; ++attempt) {
        intruder = std::make_unique<KXXmppPeer>();
        QVERIFY(intruder->start(*m_server, QStringLiteral("alice"), kPassword, QStringLiteral("tavo")));
        QTRY_VERIFY_WITH_TIMEOUT(m_events.count(KXPlatformEvent::ImLoggedInElsewhere) == 1 || intruder->closed(),
                                 15000);
    }
    QCOMPARE(m_events.count(KXPlatformEvent::ImLoggedInElsewhere), 1);
    const QList<uint> types = m_events.types();
    const int conflict = types.indexOf(KXPlatformEvent::ImLoggedInElsewhere);
    QVERIFY(types.indexOf(9) >= 0 && types.indexOf(9) < conflict);
    // Several retry intervals later, still away: only what follows the
    // conflict counts, a reconnection before it is the one described above.
    QTest::qWait(1500);
    const QList<uint> after = m_events.types().mid(conflict + 1);
    QCOMPARE(after.count(KXPlatformEvent::ImConnected) + after.count(KXPlatformEvent::ImReconnected), 0);
    QVERIFY(!m_im->IsActive());
    QVERIFY(!intruder->closed());
}

QTEST_GUILESS_MAIN(tst_KXImAccount)
#include "tst_KXImAccount.moc"
