/*
 * Feeds server push records to PushMessageHandler and checks what each business code leaves
 * behind: sessions and members in the context, notices in the room, messages sent through the IM
 * account and events raised on the shell. The rig provides recording versions of shell and IM
 * account, and a fake JSON API answers requests for unknown users. Member changes and API replies
 * can be held back and released, which lets a test look at the state between a push and its
 * answer. Recorders are emptied before each test but sessions stay, so most tests use a room ID of
 * their own.
 */
#include "business/conversation/PushMessageHandler.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/NoticeMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// The fixed seq matters to the payment tests, where it becomes part of the message IDs. Content is
// non-empty by default; some tests pass an empty one to see whether a notice still appears.
PushMessage push(const QString &code, const QVariantMap &params, const QString &content = QStringLiteral("内容"))
{
    PushMessage record;
    record.seq = QStringLiteral("C9");
    record.busiType = code;
    record.content = content;
    record.params = params;
    return record;
}

// A service room the context knows, with one member.
void knowRoomOf(const QString &room, const QString &member)
{
    ChatSession known;
    known.setID(room);
    known.addUser(member);
    context()->OnAddSession(known);
}

// Gives an empty list both for an unknown room and for one without notices. The pointers belong to
// the session, so they are to be used at once and not kept across a deletion of the room.
QList<NoticeMessage *> notices(const QString &room)
{
    QList<NoticeMessage *> found;
    if (ChatSession *session = ChatSession::getSession(room)) {
        for (KXMessage *message : session->getSortedMessages()) {
            if (message->getType() == 12)
                found << static_cast<NoticeMessage *>(message);
        }
    }
    return found;
}


} // namespace

class tst_PushMessageHandler : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void recordMap();
    void serviceRoomForUnknownRoom();
    void serviceRoomWithoutCustomer();
    void serviceRoomKnown_data();
    void serviceRoomKnown();
    void refusalKeepsANewerAssignment();
    void unknownCustomerDoesNotHoldTheWindow();
    void missingRoomChangesNothing_data();
    void missingRoomChangesNothing();
    void serviceRoomClosed();
    void invitation();
    void joinAccepted();
    void payOrders_data();
    void payOrders();
    void quoteNotice();
    void officeState();
    void unknownCodeDoesNothing();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_PushMessageHandler::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // These users are known to the context from the start, so a push naming them needs no request
    // to the server. User 301 is left out on purpose for the test that fetches a customer.
    KXChatTestRig::addUser(QStringLiteral("300"), 40, QStringLiteral("9"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The address can only be set once the fake is running, since it is the fake that supplies it.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // Without a pause between attempts, a repeated request does not slow the tests.
    ApiServiceBase::RetryInterval = 0;
}

void tst_PushMessageHandler::init()
{
    // Runs before each test and each data row. It clears what was recorded but not the context, so
    // rooms and notices of earlier tests remain.
    m_rig.shell.clear();
    m_rig.im->clearSent();
}

void tst_PushMessageHandler::recordMap()
{
    PushMessage record;
    record.loadMap({{"seq", "C1"}, {"type", 2}, {"busiType", "1301"}, {"title", "t"}, {"content", "c"},
                    {"icon", "i"}, {"noticeType", 200}, {"createTime", "2026-01-02T03:04:05"},
                    {"params", QVariantMap{{"roomId", 123}, {"distinct", "d1"}}}});
    QCOMPARE(record.params.value("roomId").toString(), QStringLiteral("123@muc.kx.test"));
    QCOMPARE(record.busiTypeNo, 1301);
    QCOMPARE(record.distinct, QStringLiteral("d1"));
    QVERIFY(!record.sourceMessage);

    PushMessage again;
    again.loadMap(record.toMap());
    QCOMPARE(again.toMap(), record.toMap());
    // Loading a saved record must leave the room ID alone, as it already has its domain; adding it
    // again would name another room.
    QCOMPARE(again.params.value("roomId").toString(), QStringLiteral("123@muc.kx.test"));
    QCOMPARE(again.busiTypeNo, 1301);
    QCOMPARE(again.distinct, QStringLiteral("d1"));
    // The value is not written at the top level. It survives the round trip because it is read
    // from params, which are saved whole.
    QVERIFY(!again.toMap().contains(QStringLiteral("distinct")));
}

void tst_PushMessageHandler::serviceRoomForUnknownRoom()
{
    const QString room = QStringLiteral("tev_0_cs1@muc.kx.test");
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_001"), {{"roomId", room}, {"buId", "300"}}));
    ChatSession *session = ChatSession::getSession(room);
    QVERIFY(session);
    // The room gets two members, the logged-in user 100 and the customer 300, and takes its nick
    // from the customer.
    QVERIFY(session->members().contains(QStringLiteral("100")));
    QVERIFY(session->members().contains(QStringLiteral("300")));
    QCOMPARE(session->buid(), QStringLiteral("300"));
    QCOMPARE(session->nick(), QStringLiteral("nick300"));
    QCOMPARE(notices(room).size(), 1);
    QCOMPARE(notices(room).first()->subtype(), int(NoticeMessage::Own));
    QCOMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1001u, room}}));
}

void tst_PushMessageHandler::serviceRoomWithoutCustomer()
{
    const QString room = QStringLiteral("tev_0_cs2@muc.kx.test");
    // An expected warning has to be announced before the call that logs it. If it does not come,
    // the test fails, so this line is a check too.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no client  buid :")));
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_001"), {{"roomId", room}}, QString()));
    ChatSession *session = ChatSession::getSession(room);
    QVERIFY(session);
    QCOMPARE(session->members(), QList<QString>{QStringLiteral("100")});
    // No notice is stored because the content is empty, yet the room is still created and shown.
    QCOMPARE(notices(room).size(), 0);
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_PushMessageHandler::serviceRoomKnown_data()
{
    // A refusal and a missing answer are opposite cases: only the refusal takes the assignment
    // back.
    QTest::addColumn<bool>("answered");      // the IM room answered in time
    QTest::addColumn<QStringList>("refused"); // the members it refused
    QTest::addColumn<bool>("stands");        // the assignment is kept and shown
    QTest::newRow("IM server took the members") << true << QStringList() << true;
    QTest::newRow("IM server refused") << true << QStringList{QStringLiteral("300")} << false;
    QTest::newRow("IM server did not answer in time") << false << QStringList() << true;
}

// The room is the server's assignment, shown once the IM room took its
// members. An IM room that refuses them leaves the session as it was, shown
// nowhere and told in the log only: the user asked for nothing. One that does
// not answer in time refused nothing: the assignment stands.
void tst_PushMessageHandler::serviceRoomKnown()
{
    QFETCH(bool, answered);
    QFETCH(QStringList, refused);
    QFETCH(bool, stands);
    // The row's name, without its spaces, goes into the room ID, so that no row finds the members
    // or notices of another.
    const QString room = QStringLiteral("tev_0_cs3%1@muc.kx.test").arg(QTest::currentDataTag()).remove(QLatin1Char(' '));
    // Member 999 is not part of the new assignment. Its absence shows that the list was replaced,
    // and its return shows that the old list was put back.
    knowRoomOf(room, QStringLiteral("999"));
    // The IM server holds its answer: the window runs on, and the room is
    // shown once the members are in.
    m_rig.im->holdMemberChanges();
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_002"), {{"roomId", room}, {"buId", "300"}}));
    // The session takes the new members at once, before the IM server has answered; only showing
    // the room waits.
    QCOMPARE(ChatSession::getSession(room)->members(), (QList<QString>{QStringLiteral("100"), QStringLiteral("300")}));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + room));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    // Turning the loop gives a premature event the chance to arrive; without it, the next check
    // could pass merely because nothing had run.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_rig.shell.events().isEmpty());

    // In place before the answer is released, so that a message box opened because of it would
    // leave its text here. The last checks expect none.
    KXBoxAnswerer answerer;
    // A missing answer is tested first, because the list of refused members says nothing in that
    // case. An empty string means that no warning is expected.
    const QString logged = !answered ? QStringLiteral("room did not answer its members") : !stands
                                   ? QStringLiteral("room refused its members") : QString();
    // The room ID contains dots, so it is escaped to match literally within the pattern.
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^%1 :.*%2")
                                                                      .arg(logged, QRegularExpression::escape(room))));
    m_rig.im->releaseMemberChanges(answered, refused);
    if (stands) {
        QTRY_COMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1001u, room}}));
        QCOMPARE(ChatSession::getSession(room)->buid(), QStringLiteral("300"));
        QCOMPARE(notices(room).size(), 1);
    }
    const QList<QString> members = stands ? QList<QString>{QStringLiteral("100"), QStringLiteral("300")}
                                          : QList<QString>{QStringLiteral("999")};
    // Waits for the expected list, then lets remaining work finish and compares again: a rollback
    // or a save that arrives late must not change the result.
    QTRY_COMPARE(ChatSession::getSession(room)->members(), members);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(ChatSession::getSession(room)->members(), members);
    // The stored session has to agree with the one in memory, or the old or refused members would
    // come back when sessions are loaded.
    QCOMPARE(KXPlatform::instance()->getDataPersistence()->LoadSession().value(room).members(), members);
    QVERIFY(answerer.texts.isEmpty());
    if (!stands) {
        QVERIFY(m_rig.shell.events().isEmpty());
        QVERIFY(notices(room).isEmpty());
    }
}

// The server assigns the room twice before the IM room answered the first:
// the first's refusal does not put back the list read before it over the
// newer assignment, which the IM room took.
void tst_PushMessageHandler::refusalKeepsANewerAssignment()
{
    const QString room = QStringLiteral("tev_0_cs5@muc.kx.test");
    knowRoomOf(room, QStringLiteral("999"));
    m_rig.im->holdMemberChanges();
    // The list goes from 999 to 100 and 300, and with the second push to 100 and 202. Undoing the
    // first change blindly would bring 999 back and lose 202.
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_002"), {{"roomId", room}, {"buId", "300"}}));
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_002"), {{"roomId", room}, {"buId", "202"}}));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 2);
    const QList<QString> newer{QStringLiteral("100"), QStringLiteral("202")};
    QCOMPARE(ChatSession::getSession(room)->members(), newer);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^room refused its members :.*300")));
    // Answers the older change only, while the newer one stays held. The pattern asks for 300, so
    // the warning must name the refused member of the first push.
    m_rig.im->releaseFirstMemberChange(true, {QStringLiteral("300")});
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    // A wrong rollback could still be queued, so the loop runs before the members are compared.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(ChatSession::getSession(room)->members(), newer);
    m_rig.im->releaseMemberChanges(true);
    // Exactly one event is expected: the refused assignment raises none, and the accepted one
    // shows the room.
    QTRY_COMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1001u, room}}));
    QCOMPARE(ChatSession::getSession(room)->members(), newer);
    QCOMPARE(KXPlatform::instance()->getDataPersistence()->LoadSession().value(room).members(), newer);
}

// A customer the context lacks is fetched without holding the window; the
// room is named after it and shown once the server answered.
void tst_PushMessageHandler::unknownCustomerDoesNotHoldTheWindow()
{
    const QString room = QStringLiteral("tev_0_cs4@muc.kx.test");
    const QString path = QStringLiteral("/trv2/oum114");
    const QJsonObject customer = KXApiTestTools::userRecord(QStringLiteral("301"), 41);
    // The route accepts the request but keeps its reply until release() is called, so the state in
    // between can be examined for as long as needed.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), customer), 20));

    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_001"), {{"roomId", room}, {"buId", "301"}}));
    // Waiting for the request proves that the customer is being fetched; only then does the lack
    // of events and notices mean something.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_rig.shell.events().isEmpty());
    QVERIFY(notices(room).isEmpty());

    QVERIFY(m_fake.release(path));
    QTRY_COMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1001u, room}}));
    QCOMPARE(ChatSession::getSession(room)->buid(), QStringLiteral("301"));
    // The nick can only come from the server's record, since this user was not registered in
    // initTestCase.
    QCOMPARE(ChatSession::getSession(room)->nick(), QStringLiteral("小李"));
    QCOMPARE(notices(room).size(), 1);
}

void tst_PushMessageHandler::missingRoomChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("warned");
    // Each of these codes needs a room and logs a warning without one.
    for (const char *code : {"CS_S_002", "CS_C_002", "CS_S_004", "1301", "1302", "QUO_R_001"})
        QTest::newRow(code) << QString::fromLatin1(code) << true;
    QTest::newRow("ORD_DAK_002 silent") << QStringLiteral("ORD_DAK_002") << false;
}

void tst_PushMessageHandler::missingRoomChangesNothing()
{
    QFETCH(QString, code);
    QFETCH(bool, warned);
    if (warned)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^no room id :")));
    // Buyer 5 and order type 0 are the values with which a payment push does send, as payOrders
    // shows. For ORD_DAK_002 the missing room is thus the only reason for nothing to happen.
    PushMessageHandler::instance()->handle(push(code, {{"buyerUserId", 5}, {"orderType", 0}}));
    QVERIFY(m_rig.shell.events().isEmpty());
    QVERIFY(m_rig.im->sent().isEmpty());
}

void tst_PushMessageHandler::serviceRoomClosed()
{
    const QString room = QStringLiteral("tev_0_closed@muc.kx.test");
    ChatSession known;
    known.setID(room);
    context()->OnAddSession(known);
    PushMessageHandler::instance()->handle(push(QStringLiteral("CS_S_004"), {{"roomId", room}}));
    QVERIFY(!ChatSession::getSession(room));
}

void tst_PushMessageHandler::invitation()
{
    // The extra letter gives an ID that differs from the known room's, so the context has no
    // session for it. An invitation to such a room is dropped and does not create one.
    const QString unknown = organSessionIdOf(9, 12, 40, 5) + QStringLiteral("x");
    PushMessageHandler::instance()->handle(push(QStringLiteral("1301"), {{"roomId", unknown}}));
    QVERIFY(!ChatSession::getSession(unknown));

    const QString room = organSessionIdOf(9, 12, 40, 5);
    ChatSession known;
    known.setID(room);
    // The user starts as a member so that the invitation's effect can be seen: it takes them off
    // the list, and the notice's link offers the way in.
    known.addUser(QStringLiteral("100"));
    known.addAdmin(QStringLiteral("202"));
    context()->OnAddSession(known);
    PushMessageHandler::instance()->handle(push(QStringLiteral("1301"), {{"roomId", room}, {"buId", "300"}}));
    QVERIFY(!ChatSession::getSession(room)->members().contains(QStringLiteral("100")));
    QCOMPARE(notices(room).size(), 1);
    QCOMPARE(notices(room).first()->linkText(), QStringLiteral("立即加入"));
    // The kind of room decides what the link does: an ID built by organSessionIdOf leads to
    // joining directly, whereas the plain tev_1 room below leads to an application.
    QCOMPARE(notices(room).first()->businessType(), QStringLiteral("muc_directJoin"));

    const QString plain = QStringLiteral("tev_1_invite@muc.kx.test");
    ChatSession other;
    other.setID(plain);
    context()->OnAddSession(other);
    PushMessageHandler::instance()->handle(push(QStringLiteral("1301"), {{"roomId", plain}}));
    QCOMPARE(notices(plain).first()->businessType(), QStringLiteral("muc_applyjoin"));
}

void tst_PushMessageHandler::joinAccepted()
{
    const QString room = QStringLiteral("tev_1_accepted@muc.kx.test");
    PushMessageHandler::instance()->handle(push(QStringLiteral("1302"), {{"roomId", room}}));
    // Unlike an invitation, this code creates the session when the room is unknown.
    QVERIFY(ChatSession::getSession(room));
    QCOMPARE(notices(room).size(), 1);
    QCOMPARE(notices(room).first()->linkText(), QStringLiteral("同意"));
    QCOMPARE(notices(room).first()->businessType(), QStringLiteral("muc_agreejoin"));
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_PushMessageHandler::payOrders_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QStringList>("ids");
    const QVariantMap order{{"orderTitle", "刹车片"}, {"orderPrice", "120.00"}, {"orderSn", "SN1"}};
    // The first two rows each differ in one value from those that send: buyer 6 instead of 5, and
    // order type 1 instead of 0.
    QTest::newRow("another buyer") << QVariantMap{{"buyerUserId", 6}, {"orderType", 0}} << QStringList();
    QTest::newRow("order type 1") << QVariantMap{{"buyerUserId", 5}, {"orderType", 1}} << QStringList();
    QTest::newRow("three orders") << QVariantMap{{"buyerUserId", 5}, {"orderType", 0},
                                                 {"orderList", QVariantList{order, order, order}}}
                                  << QStringList{"payC9_0", "payC9_1", "payC9_2"};
    // With an empty orderList the order is read from the params themselves. The message ID is then
    // payC9 without an index, whereas a list of three gives payC9_0 to payC9_2.
    QVariantMap single = order;
    single.insert("buyerUserId", 5);
    single.insert("orderType", 0);
    single.insert("orderList", QVariantList());
    QTest::newRow("empty list") << single << QStringList{"payC9"};
}

void tst_PushMessageHandler::payOrders()
{
    QFETCH(QVariantMap, params);
    QFETCH(QStringList, ids);
    // Added for all rows, so that the rows expecting no message are stopped by buyer or order type
    // and not by a missing room.
    params.insert(QStringLiteral("roomId"), QStringLiteral("tev_1_pay@muc.kx.test"));
    PushMessageHandler::instance()->handle(push(QStringLiteral("ORD_DAK_002"), params));
    QStringList sent;
    for (const auto &entry : m_rig.im->sent()) {
        sent << entry.second.getID();
        QCOMPARE(entry.first, QStringLiteral("tev_1_pay@muc.kx.test"));
        QCOMPARE(entry.second.getType(), 10u);
        // The order number travels as linkId within business_content, not at the top level of the
        // extended parameters.
        QCOMPARE(entry.second.getExtendParam(QStringLiteral("linkId"), QStringLiteral("business_content")).toString(),
                 QStringLiteral("SN1"));
        QCOMPARE(entry.second.getExtendParam(QStringLiteral("isPay"), QStringLiteral("business_content")).toString(),
                 QStringLiteral("1"));
    }
    // Compares order as well as content: messages must leave in the sequence of the order list.
    QCOMPARE(sent, ids);
}

void tst_PushMessageHandler::quoteNotice()
{
    const QString room = QStringLiteral("tev_1_quote@muc.kx.test");
    // The content is empty here too, but this code stores its notice all the same, unlike the
    // service room push.
    PushMessageHandler::instance()->handle(push(QStringLiteral("QUO_R_001"), {{"roomId", room}}, QString()));
    QCOMPARE(notices(room).size(), 1);
    QCOMPARE(notices(room).first()->subtype(), int(NoticeMessage::All));
}

void tst_PushMessageHandler::officeState()
{
    // State 0 and a push without any state must have the same effect: the status stays 0 and no
    // event is raised.
    PushMessageHandler::instance()->handle(push(QStringLiteral("TRV_001"), {{"officeState", 0}}));
    PushMessageHandler::instance()->handle(push(QStringLiteral("TRV_001"), {}));
    QCOMPARE(m_rig.shell.workStatus, 0);
    QVERIFY(m_rig.shell.events().isEmpty());
    // A real state reaches the shell in two ways, as the stored status and as an event that names
    // no room.
    PushMessageHandler::instance()->handle(push(QStringLiteral("TRV_001"), {{"officeState", 2}}));
    QCOMPARE(m_rig.shell.workStatus, 2);
    QCOMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1027u, QString()}}));
}

void tst_PushMessageHandler::unknownCodeDoesNothing()
{
    // The record carries a room ID, so it is the code alone that keeps a session from being
    // created.
    PushMessageHandler::instance()->handle(push(QStringLiteral("INQ_S_001"), {{"roomId", "tev_1_x@muc.kx.test"}}));
    QVERIFY(!ChatSession::getSession(QStringLiteral("tev_1_x@muc.kx.test")));
    QVERIFY(m_rig.shell.events().isEmpty());
}

QTEST_MAIN(tst_PushMessageHandler)
#include "tst_PushMessageHandler.moc"
