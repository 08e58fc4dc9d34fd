#include "business/conversation/RoomMembership.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/SessionDetail.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/conversation/KXSessionOperationsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <memory>

// The own user's joins and leaves of chat rooms, against the recording IM
// account and the API fake: the answers, the notices, and a leave kept until
// the service and the IM room let the user go.
class tst_RoomMembership : public QObject, private KXSessionOperationsTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void joinAndQuit();
    void unansweredLeaveIsKeptAndSentAgain();
    void answeredLeaveEndsOnce_data();
    void answeredLeaveEndsOnce();
    void sendingUnderWayIsNotStartedAgain_data();
    void sendingUnderWayIsNotStartedAgain();
    void addedBackAfterTheLeave_data();
    void addedBackAfterTheLeave();
    void refusedJoinChangesNothing_data();
    void refusedJoinChangesNothing();
    void joinAnswerArrivesLater_data();
    void joinAnswerArrivesLater();

private:
    // A room of the user ("100") and a peer ("201") in the context, to leave;
    // the id's stem followed by the data row's tag.
    ChatSession addRoomToLeave(const QString &stem, const QString &name = QString());
    int quitsOf(const QString &roomId) const;
};

ChatSession tst_RoomMembership::addRoomToLeave(const QString &stem, const QString &name)
{
    ChatSession room;
    room.setID(QStringLiteral("tev_1_%1%2@muc.kx.test").arg(stem, QTest::currentDataTag()).remove(QLatin1Char(' ')));
    room.setName(name);
    room.addUser(QStringLiteral("100"));
    room.addUser(QStringLiteral("201"));
    context()->OnAddSession(room);
    return room;
}

int tst_RoomMembership::quitsOf(const QString &roomId) const
{
    return m_rig.im->calls().count(QStringLiteral("QuitRoom:") + roomId);
}

void tst_RoomMembership::initTestCase()
{
    setUp();
}

void tst_RoomMembership::init()
{
    resetCase();
}

void tst_RoomMembership::joinAndQuit()
{
    QVERIFY(!joinChatRoom(QStringLiteral("tev_1_nosuch@muc.kx.test"), true));

    ChatSession room;
    room.setID(QStringLiteral("tev_1_join@muc.kx.test"));
    context()->OnAddSession(room);
    // The IM server holds its answer: the call returns, the window runs on,
    // and the notice follows the answer.
    m_rig.im->holdMemberChanges();
    auto answer = std::make_shared<int>(-1);
    QVERIFY(joinChatRoom(room.getID(), true, [answer](bool agreed) { *answer = agreed; }));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_rig.im->sent().isEmpty());
    QVERIFY(!ChatSession::getSession(room.getID())->members().contains(QStringLiteral("100")));
    QCOMPARE(*answer, -1);
    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(*answer, 1);
    QVERIFY(ChatSession::getSession(room.getID())->members().contains(QStringLiteral("100")));
    QTRY_COMPARE(m_rig.im->sent().size(), 1);
    const KXMessage joined = m_rig.im->sent().first().second;
    QCOMPARE(joined.getType(), 12u);
    QCOMPARE(joined.getExtendParam(QStringLiteral("text"), QStringLiteral("business_content")).toString(),
             QStringLiteral("阿明-东方 加入聊天"));
    QTRY_COMPARE(m_rig.shell.events().size(), 1);

    // Already a member: only shown again.
    QVERIFY(joinChatRoom(room.getID(), true));
    QTRY_COMPARE(m_rig.shell.events().size(), 2);
    QCOMPARE(m_rig.im->sent().size(), 1);

    quitChatRoom(room.getID(), true);
    QCOMPARE(m_rig.im->sent().size(), 2);
    const KXMessage left = m_rig.im->sent().last().second;
    QCOMPARE(left.getExtendParam(QStringLiteral("linkNo"), QStringLiteral("business_content")).toString(), QStringLiteral("100"));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("QuitRoom:") + room.getID()));

    // The server is asked to drop the own user from the room.
    const QString domain = KXConfiger::instance()->getBaseDomain();
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms006")).size(), 1);
    const QVariantMap removal = KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006")).first();
    QCOMPARE(removal.value(QStringLiteral("jid")).toString(), QStringLiteral("100@") + domain);
    QCOMPARE(removal.value(QStringLiteral("roomId")).toString(), room.getID());
    QCOMPARE(removal.value(QStringLiteral("type")).toInt(), 2);
    QCOMPARE(removal.value(QStringLiteral("jids")).toList(), QVariantList());
    QCOMPARE(removal.value(QStringLiteral("domains")).toString(), domain);
}

// The service does not answer the leave: the room is left in the client and
// the user hears of it once. Until both the server's list and the IM room
// let the user go, what the server's details say does not put the user back,
// and the leave goes again (silently) each time the service answers.
void tst_RoomMembership::unansweredLeaveIsKeptAndSentAgain()
{
    const QString leavePath = QStringLiteral("/trv2/rms006");
    const QString detailPath = QStringLiteral("/trv2/rms002");
    const ChatSession room = addRoomToLeave(QStringLiteral("pendingleave"));
    const auto quits = [this, &room] { return quitsOf(room.getID()); };
    const int quitsBefore = quits();
    KXBoxAnswerer answerer;
    const QString kept = QStringLiteral("tev_1_pendingleave");
    QVERIFY(m_fake.setRouteWhen(leavePath, kept, KXJsonApiFake::Close, QString()));
    m_rig.im->holdMemberChanges();
    quitChatRoom(room.getID(), true);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    // Told as what it is.
    QTRY_COMPARE(answerer.texts, QStringList{quitKeptText()});
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(isLeavePending(room.getID()));
    QVERIFY(!ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")));
    const int asked = m_fake.requests(leavePath).size();
    QVERIFY(asked >= 1);

    // The server still lists the user: its details leave the user out.
    QVERIFY(m_fake.setRouteWhen(detailPath, kept, KXJsonApiFake::Json,
                                okReply({{QStringLiteral("info"), QJsonObject()},
                                     {QStringLiteral("list"), QJsonArray{memberJson(QStringLiteral("100"), 5, 12),
                                                                         memberJson(QStringLiteral("201"), 30, 7)}}})));
    bool loaded = false;
    loadSessionDetail(room.getID(), true, [&loaded] { loaded = true; });
    QTRY_VERIFY(loaded);
    QVERIFY(ChatSession::getSession(room.getID())->hasUser(QStringLiteral("201")));
    QVERIFY(!ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")));

    // Sent again while the service is still away: nothing is said.
    m_rig.im->holdMemberChanges();
    resendPendingLeaves();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_VERIFY(m_fake.requests(leavePath).size() > asked);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(isLeavePending(room.getID()));
    const int askedAgain = m_fake.requests(leavePath).size();

    // The service answers again: both agree, and the leave is done with.
    QVERIFY(m_fake.setRouteWhen(leavePath, kept, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    resendPendingLeaves();
    QTRY_VERIFY(!isLeavePending(room.getID()));
    QCOMPARE(m_fake.requests(leavePath).size(), askedAgain + 1);
    QCOMPARE(quits(), quitsBefore + 3);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, leavePath).last().value(QStringLiteral("type")).toInt(), 2);
    resendPendingLeaves();
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(m_fake.requests(leavePath).size(), askedAgain + 1);
    QCOMPARE(answerer.texts.size(), 1);
}

void tst_RoomMembership::answeredLeaveEndsOnce_data()
{
    QTest::addColumn<QString>("apiCode"); // the back end's answer to the leave
    QTest::addColumn<bool>("imRefused");  // the IM room's
    QTest::addColumn<QString>("told");    // empty: nothing

    const QString refused = QStringLiteral("群聊“询价”：") + quitRefusedText();
    QTest::newRow("both agree") << "200" << false << "";
    QTest::newRow("back end refused") << "500" << false << refused;
    QTest::newRow("IM room refused") << "200" << true << refused;
    QTest::newRow("both refused: told once") << "500" << true << refused;
}

// Whatever the servers answered, yes or no, the leave is done with: the
// room stays left, a refusal is told once, and nothing goes again when the
// service answers again.
void tst_RoomMembership::answeredLeaveEndsOnce()
{
    QFETCH(QString, apiCode);
    QFETCH(bool, imRefused);
    QFETCH(QString, told);
    const QString leavePath = QStringLiteral("/trv2/rms006");
    const ChatSession room = addRoomToLeave(QStringLiteral("answered"), QStringLiteral("询价"));
    KXBoxAnswerer answerer;
    // A refusal without a message of the server's: the leave's own text.
    QVERIFY(m_fake.setRoute(leavePath, KXJsonApiFake::Json,
                            QStringLiteral("{\"retCode\":\"%1\",\"retMsg\":\"\",\"result\":{}}").arg(apiCode)));
    const auto quits = [this, &room] { return quitsOf(room.getID()); };
    m_rig.im->holdMemberChanges();
    quitChatRoom(room.getID(), true);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(true, imRefused ? QStringList{QStringLiteral("100@kx.test")} : QStringList());
    QTRY_VERIFY(!isLeavePending(room.getID()));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts, told.isEmpty() ? QStringList() : QStringList{told});
    QVERIFY(!ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")));

    const int asked = m_fake.requests(leavePath).size();
    const int quitsBefore = quits();
    resendPendingLeaves();
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(m_fake.requests(leavePath).size(), asked);
    QCOMPARE(quits(), quitsBefore);
    QCOMPARE(answerer.texts.size(), told.isEmpty() ? 0 : 1);
    context()->OnDeleteSession(ChatSession::getSession(room.getID()));
}

void tst_RoomMembership::sendingUnderWayIsNotStartedAgain_data()
{
    QTest::addColumn<QString>("apiCode");  // the back end's answer to the leave
    QTest::addColumn<bool>("imAnswered");  // the IM room answered at all
    QTest::addColumn<int>("quitsAfter");   // leaves the IM room was asked for in all
    QTest::addColumn<QString>("told");

    QTest::newRow("both refused while out: told once") << "500" << true << 1 << quitRefusedText();
    // The IM room's half still owed goes once the sending under way ended.
    QTest::newRow("IM room did not answer: its half goes once more afterwards")
            << "200" << false << 2 << quitKeptText();
}

// The service connects again, twice, while the first sending of a leave is
// still out at both servers: nothing is asked a second time meanwhile, so
// each answer comes once and is told once.
void tst_RoomMembership::sendingUnderWayIsNotStartedAgain()
{
    QFETCH(QString, apiCode);
    QFETCH(bool, imAnswered);
    QFETCH(int, quitsAfter);
    QFETCH(QString, told);
    const QString leavePath = QStringLiteral("/trv2/rms006");
    const ChatSession room = addRoomToLeave(QStringLiteral("underway"));
    const auto quits = [this, &room] { return quitsOf(room.getID()); };
    const int quitsBefore = quits();
    KXBoxAnswerer answerer;
    QVERIFY(m_fake.setRouteWhen(leavePath, KXUtils::getRoomIdFromJid(room.getID()), KXJsonApiFake::Hold,
                                QStringLiteral("{\"retCode\":\"%1\",\"retMsg\":\"\",\"result\":{}}").arg(apiCode)));
    m_rig.im->holdMemberChanges();
    quitChatRoom(room.getID(), true);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    QTRY_COMPARE(m_fake.requests(leavePath).size(), 1);

    resendPendingLeaves();
    resendPendingLeaves();
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QCOMPARE(quits(), quitsBefore + 1);

    QVERIFY(m_fake.release(leavePath));
    m_rig.im->releaseMemberChanges(imAnswered, imAnswered ? QStringList{QStringLiteral("100@kx.test")} : QStringList());
    QTRY_VERIFY(!isLeavePending(room.getID()));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_fake.requests(leavePath).size(), 1);
    QCOMPARE(quits(), quitsBefore + quitsAfter);
    QCOMPARE(answerer.texts, QStringList{told});
    QVERIFY(!ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")));
    context()->OnDeleteSession(ChatSession::getSession(room.getID()));
}

void tst_RoomMembership::addedBackAfterTheLeave_data()
{
    QTest::addColumn<QString>("apiCode");  // the back end's answer to the leave
    QTest::addColumn<bool>("askedBefore"); // the details were asked for before that answer
    QTest::addColumn<bool>("addedBack");   // the user is in the room again, the leave dropped

    QTest::newRow("the back end took the leave, then lists the user again") << "200" << false << true;
    QTest::newRow("details asked for before the back end took the leave") << "200" << true << false;
    QTest::newRow("the back end refused the leave") << "500" << false << false;
}

// The back end took the leave, the IM room has not answered yet (its half is
// kept), and then an administrator adds the user back: the room's details
// list the user. That undoes the leave: the user is a member again, and the
// rest of the leave does not take the user out once more. A list the back
// end made before it took the leave, or after it refused it, says nothing
// of an administrator's.
void tst_RoomMembership::addedBackAfterTheLeave()
{
    QFETCH(QString, apiCode);
    QFETCH(bool, askedBefore);
    QFETCH(bool, addedBack);
    const QString leavePath = QStringLiteral("/trv2/rms006");
    const QString detailPath = QStringLiteral("/trv2/rms002");
    const ChatSession room = addRoomToLeave(QStringLiteral("addedback"));
    const QString name = KXUtils::getRoomIdFromJid(room.getID());
    const auto quits = [this, &room] { return m_rig.im->calls().count(QStringLiteral("QuitRoom:") + room.getID()); };
    KXBoxAnswerer answerer;
    QVERIFY(m_fake.setRouteWhen(leavePath, name, KXJsonApiFake::Hold,
                                QStringLiteral("{\"retCode\":\"%1\",\"retMsg\":\"\",\"result\":{}}").arg(apiCode)));
    QVERIFY(m_fake.setRouteWhen(detailPath, name, KXJsonApiFake::Hold,
                                okReply({{QStringLiteral("info"), QJsonObject()},
                                         {QStringLiteral("list"), QJsonArray{memberJson(QStringLiteral("100"), 5, 12),
                                                                             memberJson(QStringLiteral("201"), 30, 7)}}})));
    m_rig.im->holdMemberChanges();
    quitChatRoom(room.getID(), true);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(m_fake.requests(leavePath).size(), 1);

    bool loaded = false;
    const auto loadDetails = [&] {
        const int asked = m_fake.requests(detailPath).size();
        loadSessionDetail(room.getID(), true, [&loaded] { loaded = true; });
        QTRY_COMPARE(m_fake.requests(detailPath).size(), asked + 1);
    };
    if (askedBefore)
        loadDetails();
    QVERIFY(m_fake.release(leavePath));
    QTRY_COMPARE(answerer.texts.size(), 1);
    QVERIFY(isLeavePending(room.getID()));
    if (!askedBefore)
        loadDetails();
    QVERIFY(m_fake.release(detailPath));
    QTRY_VERIFY(loaded);
    QCOMPARE(ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")), addedBack);
    QCOMPARE(isLeavePending(room.getID()), !addedBack);

    const int quitsBefore = quits();
    resendPendingLeaves();
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(quits(), quitsBefore + (addedBack ? 0 : 1));
    QVERIFY(!isLeavePending(room.getID()));
    QCOMPARE(ChatSession::getSession(room.getID())->hasUser(QStringLiteral("100")), addedBack);
    QCOMPARE(m_fake.requests(leavePath).size(), 1);
    QCOMPARE(answerer.texts.size(), 1);
    context()->OnDeleteSession(ChatSession::getSession(room.getID()));
}

void tst_RoomMembership::refusedJoinChangesNothing_data()
{
    QTest::addColumn<bool>("member"); // the own user is a member already
    QTest::newRow("server refused a new member") << false;
    QTest::newRow("server refused a member shown again") << true;
}

// A join the IM server refused (or did not answer in time) adds nobody,
// announces nothing, shows nothing, and the caller hears of it.
void tst_RoomMembership::refusedJoinChangesNothing()
{
    QFETCH(bool, member);
    ChatSession room;
    room.setID(QStringLiteral("tev_1_refused%1@muc.kx.test").arg(int(member)));
    if (member)
        room.addUser(QStringLiteral("100"));
    context()->OnAddSession(room);
    m_rig.im->clearSent();
    m_rig.shell.clear();
    m_rig.im->holdMemberChanges();
    auto joined = std::make_shared<int>(-1);
    QVERIFY(joinChatRoom(room.getID(), true, [joined](bool agreed) { *joined = agreed; }));
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(*joined, 0);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(ChatSession::getSession(room.getID())->members().contains(QStringLiteral("100")), member);
    QVERIFY(m_rig.im->sent().isEmpty());
    QVERIFY(m_rig.shell.events().isEmpty());
    context()->OnDeleteSession(ChatSession::getSession(room.getID()));
}

void tst_RoomMembership::joinAnswerArrivesLater_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens before the IM server answers
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<int>("shownAnswers");  // answers the asking window showed

    QTest::newRow("window closed before the answer") << "close" << true << 0;
    QTest::newRow("second click while out") << "click" << true << 2;
    QTest::newRow("server refused after a second click") << "click" << false << 2;
    QTest::newRow("nothing, server agreed") << "" << true << 1;
}

// The join's answer belongs to the room: it joins (or not) whatever became
// of the window that asked, which shows the answer only while it lives, and
// however often it was clicked the room is announced once.
void tst_RoomMembership::joinAnswerArrivesLater()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, agreed);
    QFETCH(int, shownAnswers);
    ChatSession room;
    room.setID(QStringLiteral("tev_1_later_%1@muc.kx.test").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
    context()->OnAddSession(room);
    auto window = std::make_unique<QObject>();
    auto answers = std::make_shared<QList<bool>>();
    auto shown = std::make_shared<int>(0);
    const auto join = [&] {
        return joinChatRoom(room.getID(), true,
                            LaterAnswer(window.get()).answer<bool>([answers](bool yes) { answers->append(yes); },
                                                                   [shown](bool) { ++*shown; }));
    };
    m_rig.im->holdMemberChanges();
    QVERIFY(join());
    if (meanwhile == QLatin1String("close"))
        window.reset();
    else if (meanwhile == QLatin1String("click"))
        QVERIFY(join());
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(answers->isEmpty());
    m_rig.im->releaseMemberChanges(agreed);

    const int asked = meanwhile == QLatin1String("click") ? 2 : 1;
    QTRY_COMPARE(answers->size(), asked);
    for (bool answer : *answers)
        QCOMPARE(answer, agreed);
    QCOMPARE(*shown, shownAnswers);
    QCOMPARE(ChatSession::getSession(room.getID())->members().contains(QStringLiteral("100")), agreed);
    if (agreed)
        QTRY_COMPARE(m_rig.im->sent().size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_rig.im->sent().size(), agreed ? 1 : 0);
    context()->OnDeleteSession(ChatSession::getSession(room.getID()));
}

QTEST_MAIN(tst_RoomMembership)
#include "tst_RoomMembership.moc"
