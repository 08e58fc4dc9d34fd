#include "tests/platform/im/KXImRoomTestRig.h"

#include "platform/core/IContextService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXXmppPeer.h"

#include <QtTest>

#include <tuple>

// The IM account's rooms against a real prosody: alice is the platform's
// account, bob and carol are scripted peers.
class tst_KXImAccountRooms : public QObject, private KXImRoomTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roomMessagesBothWays();
    void memberAddSucceedsAndTimesOut();
    void memberChangeWithDoneNeverWaits_data();
    void memberChangeWithDoneNeverWaits();
    void membersListedOnRequestAndNotice();
    void roomMessageBeforeEnteringIsKept();
    void ownNickInALeftRoomIsNotTheUsersLine();
    void transferLeavesOnlyAfterTheAdd();
    void nonMemberIsRefused();
    void listedMemberSendsWithoutChangingTheRoom();
    void adminNamesMembersWithoutLoweringTheRanked();
    void namingMembersLeavesAnAbsentOwnerAlone();
    void namingMembersAnswersForEach_data();
    void namingMembersAnswersForEach();
    void addToARoomHidingItsOwnersIsTaken_data();
    void addToARoomHidingItsOwnersIsTaken();
    void refusedMembersEndTheCreation();
    void sendWhileDisconnectedFails();
    void leaveAnswers_data();
    void leaveAnswers();

private:
    QString m_room;
};

void tst_KXImAccountRooms::initTestCase()
{
    startServer();
    if (QTest::currentTestFailed())
        return;

    // alice logs in.
    restartClient();
}

void tst_KXImAccountRooms::cleanupTestCase()
{
    stopServer();
}

void tst_KXImAccountRooms::roomMessagesBothWays()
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

void tst_KXImAccountRooms::memberAddSucceedsAndTimesOut()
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

void tst_KXImAccountRooms::memberChangeWithDoneNeverWaits_data()
{
    QTest::addColumn<bool>("knownRoom");
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<bool>("outcome");

    QTest::newRow("server agrees") << true << true << true;
    QTest::newRow("server silent") << true << false << false;
    QTest::newRow("unknown room") << false << true << false;
}

void tst_KXImAccountRooms::memberChangeWithDoneNeverWaits()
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

void tst_KXImAccountRooms::membersListedOnRequestAndNotice()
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

void tst_KXImAccountRooms::roomMessageBeforeEnteringIsKept()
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

// A room alice left hands her a line under her own nick: it is not her own
// line coming back (it neither confirms what she had under way there nor is
// kept), as any other line of a room she left.
void tst_KXImAccountRooms::ownNickInALeftRoomIsNotTheUsersLine()
{
    if (!m_server->hasServiceModules())
        QSKIP("the test server's room module relays the message");
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    const QString left = QStringLiteral("leftbehind@muc.kx.test");
    KXSession room;
    room.setID(left);
    room.setType(KXSessionRoom);
    room.addUser(QStringLiteral("bob"));
    context()->OnAddSession(room);
    KXMessage pending;
    pending.setID(QStringLiteral("left-1"));
    pending.setSessionId(left);
    pending.setSenderId(QStringLiteral("alice"));
    pending.setBody(QStringLiteral("sent as she left"));
    pending.setSendStatus(KXMessage::Sending);
    context()->OnAddMessage(pending, false);
    for (const auto &[room, nick, id] : {std::make_tuple("leftbehind", "alice", "left-1"),
                                         std::make_tuple("leftbehind", "alice", "left-2"),
                                         std::make_tuple("marked", "bob", "marker-1")}) {
        m_bob->send(QStringLiteral("<message to='muc.kx.test'><relay xmlns='kx:test' to='alice@kx.test/tavo' "
                                   "room='%1' nick='%2'>%3</relay></message>")
                            .arg(QLatin1String(room), QLatin1String(nick),
                                 body(QLatin1String(id), QStringLiteral("in her name"))));
    }
    // Handled in order: once the marker is in, the others were seen.
    QTRY_VERIFY(stored(QStringLiteral("marked@muc.kx.test"), QStringLiteral("marker-1")));
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(stored(left, QStringLiteral("left-1"))->getSendStatus(), KXMessage::Sending);
    QVERIFY(!stored(left, QStringLiteral("left-2")));
}

void tst_KXImAccountRooms::transferLeavesOnlyAfterTheAdd()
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

void tst_KXImAccountRooms::nonMemberIsRefused()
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
void tst_KXImAccountRooms::listedMemberSendsWithoutChangingTheRoom()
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

void tst_KXImAccountRooms::adminNamesMembersWithoutLoweringTheRanked()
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
void tst_KXImAccountRooms::namingMembersLeavesAnAbsentOwnerAlone()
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
// A member it refuses is told, and does not keep the others out. A room
// made as the service's are (no form field on who sees real addresses)
// does not show its owners to an administrator: the owner whom it will not
// let her change is no refusal, and the members asked for are answered.
void tst_KXImAccountRooms::namingMembersAnswersForEach_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("ownersShown");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("users");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("after a restart") << "restarted@muc.kx.test" << true << true << QStringList{"carol"} << QStringList();
    QTest::newRow("after a restart, one of two refused") << "restarted-refusing@muc.kx.test" << true << true
                                                         << QStringList{"no body", "carol"} << QStringList{"no body"};
    QTest::newRow("entered, one of two refused")
            << "refusing@muc.kx.test" << true << false << QStringList{"carol", "no body"} << QStringList{"no body"};
    QTest::newRow("owners hidden, after a restart")
            << "hidden-restarted@muc.kx.test" << false << true << QStringList{"carol"} << QStringList();
    QTest::newRow("owners hidden, entered")
            << "hidden-entered@muc.kx.test" << false << false << QStringList{"carol"} << QStringList();
    QTest::newRow("owners hidden, one of two refused") << "hidden-refusing@muc.kx.test" << false << true
                                                       << QStringList{"no body", "carol"} << QStringList{"no body"};
}

void tst_KXImAccountRooms::namingMembersAnswersForEach()
{
    QFETCH(QString, room);
    QFETCH(bool, ownersShown);
    QFETCH(bool, restart);
    QFETCH(QStringList, users);
    QFETCH(QStringList, refused);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    makeAdministeredRoom(room, true, ownersShown);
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

// A room made as the service's demo room is: another account owns it and
// left, alice administers it, and its form leaves who sees real addresses
// to the server. Each way a caller asks for a yes or no hears it taken (the
// page's join waits for it on a worker, the staff and duty adds are told),
// after a restart as the client starts; the refusals themselves are above.
void tst_KXImAccountRooms::addToARoomHidingItsOwnersIsTaken_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("caller");

    QTest::newRow("waited for") << "hidden-waited@muc.kx.test" << "waited";
    QTest::newRow("yes or no") << "hidden-told@muc.kx.test" << "told";
}

void tst_KXImAccountRooms::addToARoomHidingItsOwnersIsTaken()
{
    QFETCH(QString, room);
    QFETCH(QString, caller);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    makeAdministeredRoom(room, true, false);
    if (QTest::currentTestFailed())
        return;
    listRoom(room, {QStringLiteral("alice"), QStringLiteral("bob")});
    restartClient();
    if (QTest::currentTestFailed())
        return;

    if (caller == QLatin1String("waited")) {
        KXSession named;
        named.copyWithoutMessages(*context()->GetSession(room));
        named.addUser(QStringLiteral("carol"));
        context()->OnUpdateSession(named, KXSessionUpdate::Members);
        QVERIFY(m_im->ModifyMembers(room));
    } else {
        QCOMPARE(nameCarolIn(room), 1);
    }
    QVERIFY(bobSees(room, QStringLiteral("member"), QStringLiteral("carol@kx.test")));
    QVERIFY(bobSees(room, QStringLiteral("owner"), QStringLiteral("bob@kx.test")));
    QTRY_COMPARE(context()->GetSession(room)->getState(), KXSessionIdle);
}

void tst_KXImAccountRooms::refusedMembersEndTheCreation()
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

void tst_KXImAccountRooms::sendWhileDisconnectedFails()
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

void tst_KXImAccountRooms::leaveAnswers_data()
{
    QTest::addColumn<bool>("hosted"); // alice made the room, and owns it alone
    QTest::addColumn<int>("answer");  // IImAccountService::LeaveAnswer

    QTest::newRow("the room keeps its only owner") << true << int(IImAccountService::LeaveAnswer::Refused);
    QTest::newRow("a room the server does not host") << false << int(IImAccountService::LeaveAnswer::Left);
}

// What the room says to the end of the own membership is told apart: a
// refusal is not a lost answer, and a room the server does not host leaves
// nothing to end.
void tst_KXImAccountRooms::leaveAnswers()
{
    QFETCH(bool, hosted);
    QFETCH(int, answer);
    QTRY_VERIFY_WITH_TIMEOUT(m_im->IsActive(), 20000);
    QString room = KXUtils::getRoomJid(QStringLiteral("nosuchroom"), KXConfiger::instance()->getMucDomain());
    if (hosted) {
        room = createRoom({QStringLiteral("alice"), QStringLiteral("bob")});
        QVERIFY(!room.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(context()->GetSession(room), 20000);
    }
    auto answered = std::make_shared<int>(-1);
    m_im->QuitRoom(room, [answered](IImAccountService::LeaveAnswer leave) { *answered = int(leave); });
    QTRY_VERIFY_WITH_TIMEOUT(*answered >= 0, 20000);
    QCOMPARE(*answered, answer);
}

QTEST_GUILESS_MAIN(tst_KXImAccountRooms)
#include "tst_KXImAccountRooms.moc"
