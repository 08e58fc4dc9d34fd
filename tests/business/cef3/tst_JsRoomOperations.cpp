/*
 * Drives the room operations from end to end: a page sends an operation by name, the worker runs
 * it, and the case checks the sessions, the recorded IM calls, the shell events and the message
 * boxes. The page, the faked service and the recorders come from the private base class, which is
 * set up once and reset before each row. Operations run in the order sent, and several cases rely
 * on this by sending a later operation whose effect shows that the earlier one has ended. Checks
 * that something did not happen come after such a sign or after extra turns of the event loop.
 */
#include "business/cef3/JsRoomOperations.h"

#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "platform/core/IContextService.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/cef3/KXPageOperationsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QScopeGuard>
#include <QSet>
#include <QtTest>

// The page operations on rooms (join, create, leave, send, new addresses),
// sent by a page of the recording browser through the client's operation
// table, with the IM account recorded and the back end faked.
class tst_JsRoomOperations : public QObject, private KXPageOperationsTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void refusedBeforeAnythingChanges_data();
    void refusedBeforeAnythingChanges();
    void queuedRoomOperationsRunInOrder();
    void joinRefusedByTheImServer();
    void joinTakesTheOwnUserBackFromAKeptLeave_data();
    void joinTakesTheOwnUserBackFromAKeptLeave();
    void pageLeaveOfARoomTheUserRunsIsRefused_data();
    void pageLeaveOfARoomTheUserRunsIsRefused();
    void createChatRoomGrantsNoAdministrators();
    void createChatRoomRefusedByTheImServer();
    void roomLeftWhileItsDetailsLoad_data();
    void roomLeftWhileItsDetailsLoad();
    void createChatRoomIdAnswersAddresses_data();
    void createChatRoomIdAnswersAddresses();

private:
    // Names of the recorded IM calls that concern one room, in the order they were made.
    QStringList imCalls(const QString &room) const;
};

void tst_JsRoomOperations::initTestCase()
{
    setUp();
}

// Qt Test calls this before each data row as well as before each plain case, so exact comparisons
// of boxes, events and sent messages start afresh.
void tst_JsRoomOperations::init()
{
    resetCase();
}

void tst_JsRoomOperations::cleanupTestCase()
{
    finishCase();
}

QStringList tst_JsRoomOperations::imCalls(const QString &room) const
{
    QStringList calls;
    // An entry has the form name, colon, room address. ModifyMembers: followed by the full address
    // of the room gives ModifyMembers, and entries for other rooms are skipped.
    for (const QString &call : m_rig.im->calls()) {
        if (call.endsWith(room))
            calls << call.section(QLatin1Char(':'), 0, 0);
    }
    return calls;
}

void tst_JsRoomOperations::refusedBeforeAnythingChanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("text");

    // This room must never come to exist, while the known one has to be there already: the test
    // reads its members before sending anything.
    const QString room = QStringLiteral("tev_1_refused");
    const QString known = QStringLiteral("tev_1_known");
    const QVariantMap body{{"type", "text"}, {"content", QVariantMap{{"text", "hi"}}}};
    QTest::newRow("join: uid names nobody") << "joinChatRoom" << QVariantMap{{"roomId", room}, {"uid", "999"}}
                                            << "加入聊天室获取失败: 不合理的参数uid 999";
    // 201 is a proper member in other cases, so this row shows that one bad entry refuses the
    // whole join instead of being left out.
    QTest::newRow("join: a buid names nobody")
            << "joinChatRoom" << QVariantMap{{"roomId", room}, {"buids", QVariantList{"201", "nobody"}}}
            << "加入聊天室失败: 不合理的参数buid nobody";
    QTest::newRow("join: no room") << "joinChatRoom" << QVariantMap{{"buids", QVariantList{"201"}}}
                                   << "加入聊天室获取失败: 缺少参数roomId";
    QTest::newRow("join: room of no kind") << "joinChatRoom" << QVariantMap{{"roomId", "plain"}}
                                           << "php 创建会话参数roomId:plain@muc.kx.test不合理";
    QTest::newRow("create: no room") << "createChatRoom" << QVariantMap{{"targetUID", "30"}}
                                     << "php 创建会话缺少参数roomId";
    QTest::newRow("create: room of no kind") << "createChatRoom" << QVariantMap{{"roomId", "plain"}, {"targetUID", "30"}}
                                             << "php 创建会话参数roomId:plain@muc.kx.test不合理";
    // A target that names nobody is reported with the same wording as a missing one.
    QTest::newRow("create: target names nobody") << "createChatRoom" << QVariantMap{{"roomId", room}, {"targetUID", "999a1"}}
                                                 << "php 创建会话缺少参数targetUID";
    QTest::newRow("quit: no room") << "quitChatRoom" << QVariantMap{} << "php 退出聊天室缺少参数roomId";
    QTest::newRow("send: no room") << "sendChatMessage" << QVariantMap{{"msg", body}} << "php 发送消息缺少参数roomId";
    QTest::newRow("send: unknown room") << "sendChatMessage" << QVariantMap{{"roomId", room}, {"msg", body}}
                                        << "php 发送消息失败，会话tev_1_refused@muc.kx.test不存在";
    // An empty msg counts as missing even though the key is present.
    QTest::newRow("send: no body") << "sendChatMessage" << QVariantMap{{"roomId", known}, {"msg", ""}}
                                   << "php 发送消息缺少参数msg";
    // The known room and the body are fine here, so the sender is the sole reason for the refusal;
    // the own user's id 100 is accepted as senderId in the ordering case.
    QTest::newRow("send: in another user's name")
            << "sendChatMessage" << QVariantMap{{"roomId", known}, {"msg", body}, {"senderId", "201"}}
            << "php 发送消息参数senderId不合理";
}

void tst_JsRoomOperations::refusedBeforeAnythingChanges()
{
    QFETCH(QString, operation);
    QFETCH(QVariantMap, params);
    QFETCH(QString, text);

    // Kept for comparison at the end, since a refusal must not leave half of a member change
    // behind.
    const QStringList membersBefore = ChatSession::getSession(QStringLiteral("tev_1_known") + kMuc)->members();
    m_page->send(operation, params);
    // The operation runs on the worker and the box follows later, hence the wait. Comparing the
    // whole list also rules out a second box.
    QTRY_COMPARE(m_boxes->texts, QStringList{text});
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("错误提示")});
    QVERIFY(m_rig.im->sent().isEmpty());
    // A refused join or create must not leave a session behind for the room it named.
    QVERIFY(!ChatSession::getSession(QStringLiteral("tev_1_refused") + kMuc));
    QCOMPARE(ChatSession::getSession(QStringLiteral("tev_1_known") + kMuc)->members(), membersBefore);
    QVERIFY(m_shell.events().isEmpty());
}

// The IM server refuses the new members of a known room: they leave the
// room again, nobody is announced or shown, and the page's user is told.
void tst_JsRoomOperations::joinRefusedByTheImServer()
{
    const QString room = QStringLiteral("tev_1_imrefused") + kMuc;
    // The own user is the sole member at first, so whoever else is found later was added by the
    // join.
    ChatSession *session = addSession(room, {QStringLiteral("100")});
    // Holding the server's reply lets the case wait until the request is out and then choose the
    // refusal itself.
    m_rig.im->holdMemberChanges();
    m_page->send(QStringLiteral("joinChatRoom"),
                 {{"roomId", "tev_1_imrefused"}, {"buids", QVariantList{"201"}}, {"notice", 1}, {"goto", 1}});
    QTRY_VERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + room));
    m_rig.im->releaseMemberChanges(false);

    QTRY_COMPARE(m_boxes->texts, QStringList{joinRefusedText()});
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("错误提示")});
    // 201 was entered before the server replied and has to be taken out again, while the member
    // from before stays.
    QTRY_COMPARE(ChatSession::getSession(room)->members(), QStringList{QStringLiteral("100")});
    // The request asked for a notice and for the room to be shown. The extra turns give a late one
    // time to appear before the next two checks.
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_rig.im->sent().isEmpty());
    QVERIFY(m_shell.events().isEmpty());
    context()->OnDeleteSession(session);
}

void tst_JsRoomOperations::joinTakesTheOwnUserBackFromAKeptLeave_data()
{
    QTest::addColumn<QVariantList>("buids");
    QTest::addColumn<bool>("forgotten"); // the room left the context since the leave
    QTest::addColumn<bool>("stillKept");

    // The ids decide the outcome: 100 is the own user, so naming it brings the user back and ends
    // the kept leave.
    QTest::newRow("own user named") << QVariantList{"100"} << false << false;
    // 100 is not named here, but a room that has to be made anew takes in the own user too, so the
    // leave is dropped all the same.
    QTest::newRow("room made again") << QVariantList{"201"} << true << false;
    // The session still exists and just 202 is added, which says nothing about the own user, so
    // the leave stays.
    QTest::newRow("another member named") << QVariantList{"202"} << false << true;
}

// The user left a room while the service did not answer; a page joins it
// again. With the own user back in the room, the leave is not kept to be
// sent again; a page adding somebody else keeps it.
void tst_JsRoomOperations::joinTakesTheOwnUserBackFromAKeptLeave()
{
    QFETCH(QVariantList, buids);
    QFETCH(bool, forgotten);
    QFETCH(bool, stillKept);
    const QString name = QStringLiteral("tev_1_keptleave");
    const QString room = name + kMuc;
    addSession(room, {QStringLiteral("100"), QStringLiteral("201")});
    // The failing route is tied to this room's name, which keeps it apart from the leave of the
    // barrier room further down.
    QVERIFY(m_fake.setRouteWhen(QStringLiteral("/trv2/rms006"), name, KXJsonApiFake::Close, QString()));
    quitChatRoom(room, false);
    // The failed leave tells the user once. The count is compared again at the end to show that
    // the join added no box of its own.
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    // Without a kept leave the rows that expect it to be gone would pass without testing anything.
    QVERIFY(isLeavePending(room));
    if (forgotten)
        context()->OnDeleteSession(ChatSession::getSession(room));
    // A failed check returns from the function at once, so the clean-up sits in a guard. A kept
    // leave or a session that stayed behind could change the outcome of the next row, which uses
    // the same room.
    const auto cleanup = qScopeGuard([room] {
        dropPendingLeave(room);
        if (ChatSession *session = ChatSession::getSession(room))
            context()->OnDeleteSession(session);
    });

    m_page->send(QStringLiteral("joinChatRoom"), {{"roomId", name}, {"buids", buids}});
    // The page's next operation runs once the join is through.
    const QString barrier = QStringLiteral("QuitRoom:tev_1_barrier") + kMuc;
    // Counted before sending, so that a barrier call recorded earlier cannot be mistaken for this
    // one.
    const int barriers = m_rig.im->calls().count(barrier);
    m_page->send(QStringLiteral("quitChatRoom"), {{"roomId", "tev_1_barrier"}});
    QTRY_COMPARE(m_rig.im->calls().count(barrier), barriers + 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Shows that the join took effect in each row, so the state of the kept leave is not simply
    // that of a join that failed.
    QVERIFY(ChatSession::getSession(room)->hasUser(buids.first().toString()));
    QCOMPARE(isLeavePending(room), stillKept);
    QCOMPARE(m_boxes->texts.size(), 1);
}

void tst_JsRoomOperations::queuedRoomOperationsRunInOrder()
{
    const QString room = QStringLiteral("tev_1_r1") + kMuc;
    // One turn of the page: the worker takes them in this order.
    m_page->send(QStringLiteral("joinChatRoom"),
                 {{"roomId", "tev_1_r1"}, {"uid", "1234a56"}, {"buids", QVariantList{"201"}}, {"notice", 1},
                  {"goto", 1}, {"unionName", "联盟"}, {"isReadOnly", 1}, {"buid", "forged"}, {"avatar_local", "/etc/passwd"}});
    // The two messages use both accepted forms: here a full room address with the body as a map,
    // below the bare room name with the body as JSON text. The message key set by the page is
    // there to be ignored.
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", room}, {"msg", QVariantMap{{"type", "text"}, {"sendMsgKey", "forged"}, {"content", QVariantMap{{"text", "one"}}}}}});
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", "tev_1_r1"}, {"msg", "{\"type\":\"text\",\"content\":{\"text\":\"two\"}}"}, {"senderId", "100"}});
    // Three messages are due: the notice of the join, then one and two.
    QTRY_COMPARE(m_rig.im->sent().size(), 3);

    ChatSession *session = ChatSession::getSession(room);
    QVERIFY(session);
    // The uid's suffix joins the found user's id; the own user joins too.
    QCOMPARE(QSet<QString>(session->members().cbegin(), session->members().cend()),
             (QSet<QString>{"1234a56", "201", "100"}));
    // Joining makes nobody an administrator, not even the own user in a room that is new.
    QVERIFY(session->admins().isEmpty());
    // A room takes no peer card, and the page's own "buid" is not kept.
    QCOMPARE(session->buid(), QString());
    QCOMPARE(session->unionName(), QStringLiteral("联盟"));
    // The page asked for read-only and for a local file as the avatar. Neither may be taken over,
    // whereas the union name is.
    QVERIFY(!session->isReadOnly());
    QVERIFY(session->avatar() != QLatin1String("/etc/passwd"));

    const auto sent = m_rig.im->sent();
    const NoticeMessage notice(sent.at(0).second);
    QCOMPARE(notice.getType(), 12u);
    QCOMPARE(notice.getParam(QStringLiteral("businessType")).toString(), QStringLiteral("muc_addmember"));
    QCOMPARE(notice.getParam(QStringLiteral("subtype")).toString(), QStringLiteral("all"));
    QString text = notice.text();
    QVERIFY(text.endsWith(QStringLiteral(" 加入聊天")));
    // The ending is one space and four characters, five in all; what remains is the list of names.
    text.chop(5);
    QStringList joined = text.split(QStringLiteral("、"));
    // The order of the names within the notice is not part of the contract, so they are sorted
    // before the comparison.
    joined.sort();
    QCOMPARE(joined, (QStringList{"nick1234-org8", "nick201-org7", "阿明-东方"}));
    QStringList bodies;
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(sent.at(i).first, room);
        QCOMPARE(sent.at(i).second.getSenderId(), QStringLiteral("100"));
        // The id is built from the room's address, so the key that the page supplied cannot have
        // become the id.
        QVERIFY(sent.at(i).second.getID().startsWith(room + QLatin1Char('_')));
        bodies << sent.at(i).second.getBody();
    }
    // The notice comes first and is left out here; the rest shows that the messages kept the order
    // in which the page sent them.
    QCOMPARE(bodies.mid(1), (QStringList{"one", "two"}));
    // One event, for the join that asked to go to the room; sending messages does not bring it up
    // again.
    QCOMPARE(m_shell.events().size(), 1);
    QCOMPARE(m_shell.events().first().code, 1001u);
    QCOMPARE(m_shell.events().first().id, room);

    // Leaving tells the room, leaves it and forgets it; the IM room's end of
    // the membership is kept until the room agreed.
    m_rig.im->holdMemberChanges();
    // The server's replies are held at this point, so the time between leaving and the room's
    // consent can be observed.
    m_page->send(QStringLiteral("quitChatRoom"), {{"roomId", "tev_1_r1"}});
    QTRY_VERIFY(!ChatSession::getSession(room));
    const NoticeMessage left(m_rig.im->sent().last().second);
    QCOMPARE(left.getParam(QStringLiteral("businessType")).toString(), QStringLiteral("muc_removemember"));
    QCOMPARE(left.getParam(QStringLiteral("subtype")).toString(), QStringLiteral("none"));
    // The notice names the member who leaves, here the own user.
    QCOMPARE(left.getParam(QStringLiteral("linkNo")).toString(), QStringLiteral("100"));
    // The four sends are the join notice, the two messages and the leave notice. The last one goes
    // out before the first QuitRoom, so the room is told while the user is still in it.
    QCOMPARE(imCalls(room), (QStringList{"CreateSession", "SendIMMessage", "SendIMMessage", "SendIMMessage",
                                         "SendIMMessage", "QuitRoom", "QuitRoom"}));
    // The session is already gone, but the leave stays kept until the held reply is released with
    // success.
    QVERIFY(isLeavePending(room));
    m_rig.im->releaseMemberChanges(true);
    QTRY_VERIFY(!isLeavePending(room));
    QVERIFY(m_boxes->texts.isEmpty());
}

void tst_JsRoomOperations::pageLeaveOfARoomTheUserRunsIsRefused_data()
{
    QTest::addColumn<bool>("owner"); // the owner, else an administrator
    QTest::newRow("the room's administrator") << false;
    QTest::newRow("the room's owner") << true;
}

// The room keeps its owner and administrators, and the room's panel offers
// them no leave: neither does a page. Nothing is sent, kept or forgotten.
void tst_JsRoomOperations::pageLeaveOfARoomTheUserRunsIsRefused()
{
    QFETCH(bool, owner);
    // The number gives each row its own room, tev_1_runs0 for the administrator and tev_1_runs1
    // for the owner.
    const QString name = QStringLiteral("tev_1_runs%1").arg(int(owner));
    const QString room = name + kMuc;
    // The third argument lists the administrators. It stays empty in the owner's row, so that
    // ownership alone has to cause the refusal.
    ChatSession *session = addSession(room, {QStringLiteral("100"), QStringLiteral("201")},
                                      owner ? QStringList() : QStringList{QStringLiteral("100")});
    if (owner)
        session->setOwner(QStringLiteral("100"));
    // The refusal is expected to keep the session, so the case has to remove it itself, also when
    // a check fails.
    const auto cleanup = qScopeGuard([room] {
        if (ChatSession *left = ChatSession::getSession(room))
            context()->OnDeleteSession(left);
    });
    m_page->send(QStringLiteral("quitChatRoom"), {{"roomId", name}});
    QTRY_COMPARE(m_boxes->texts, QStringList{QStringLiteral("php 退出聊天室失败，群主和管理员不能退出聊天室%1").arg(room)});
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("错误提示")});
    QVERIFY(ChatSession::getSession(room) && ChatSession::getSession(room)->hasUser(QStringLiteral("100")));
    // Even the leave notice would be recorded as a call for this room, so an empty list shows that
    // the refusal came before the first step.
    QVERIFY(imCalls(room).isEmpty());
    QVERIFY(m_rig.im->sent().isEmpty());
    QVERIFY(!isLeavePending(room));
}

void tst_JsRoomOperations::createChatRoomGrantsNoAdministrators()
{
    const QString room = QStringLiteral("tev_1_c1") + kMuc;
    // 201 is both member and administrator beforehand, which makes a lost or an added
    // administrator visible.
    ChatSession *existing = addSession(room, {QStringLiteral("201")}, {QStringLiteral("201")});
    // The room starts hidden and the page even asks for isHidden, yet opening the chat has to
    // bring it back into view.
    existing->setIsHidden(true);
    m_page->send(QStringLiteral("createChatRoom"),
                 {{"roomId", "tev_1_c1"}, {"targetUID", "31"}, {"goto", 1}, {"reqUniqNo", "R-1"}, {"isHidden", 1}});
    // Sent without goto, as the counterpart to the first request. Its session also shows that the
    // first operation has had its turn.
    m_page->send(QStringLiteral("createChatRoom"), {{"roomId", "tev_1_c2"}, {"targetUID", "31"}});
    QTRY_VERIFY(ChatSession::getSession(QStringLiteral("tev_1_c2") + kMuc));

    // The target and the own user become members; administrators stay the
    // server's.
    QTRY_VERIFY(!existing->isHidden());
    // Target 31 turns up as member 202. The member from before stays in front, followed by the
    // target and then the own user.
    QCOMPARE(existing->members(), (QList<QString>{"201", "202", "100"}));
    QCOMPARE(existing->admins(), QList<QString>{"201"});
    QCOMPARE(existing->reqUniqNo(), QStringLiteral("R-1"));
    QVERIFY(imCalls(room).contains(QStringLiteral("ModifyMembers")));
    QCOMPARE(m_shell.events().first().code, 1001u);

    ChatSession *fresh = ChatSession::getSession(QStringLiteral("tev_1_c2") + kMuc);
    QCOMPARE(fresh->members(), (QList<QString>{"202", "100"}));
    QVERIFY(fresh->admins().isEmpty());
    // A room made from nothing needs a time of its own at once, although it has no message yet.
    QVERIFY(fresh->getLastTime() > 0);
    // Two rooms were opened but one event came, so the room requested without goto is not shown.
    QCOMPARE(m_shell.events().size(), 1);
}

// The IM server refuses the members of an existing room the page opens a
// chat in: they leave the session again, the user is told once, and nothing
// is shown.
void tst_JsRoomOperations::createChatRoomRefusedByTheImServer()
{
    const QString room = QStringLiteral("tev_1_crefused") + kMuc;
    // The own user is not a member yet, so the refused change covers two people, the target and
    // the own user.
    ChatSession *session = addSession(room, {QStringLiteral("201")}, {QStringLiteral("201")});
    m_rig.im->holdMemberChanges();
    m_page->send(QStringLiteral("createChatRoom"), {{"roomId", "tev_1_crefused"}, {"targetUID", "31"}, {"goto", 1}});
    QTRY_VERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + room));
    m_rig.im->releaseMemberChanges(false);

    QTRY_COMPARE(m_boxes->texts, QStringList{joinRefusedText()});
    // Both added members are gone again and the one from before is still there.
    QTRY_COMPARE(ChatSession::getSession(room)->members(), QStringList{QStringLiteral("201")});
    QVERIFY(KXTestEnv::loopTurns());
    // Compared again after the extra turns, so that a second box arriving late would be noticed.
    QCOMPARE(m_boxes->texts.size(), 1);
    QVERIFY(m_shell.events().isEmpty());
    context()->OnDeleteSession(session);
}

void tst_JsRoomOperations::roomLeftWhileItsDetailsLoad_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantMap>("params");
    // Both operations use the same existing room, since each of them asks for the details of a
    // room and can be overtaken by its removal.
    QTest::newRow("join") << "joinChatRoom" << QVariantMap{{"roomId", "tev_1_gone"}, {"buids", QVariantList{"201", "202"}}};
    QTest::newRow("create") << "createChatRoom" << QVariantMap{{"roomId", "tev_1_gone"}, {"targetUID", "31"}};
}

// A room that leaves the context while an operation waits for its details
// is neither read after it is freed nor filed again.
void tst_JsRoomOperations::roomLeftWhileItsDetailsLoad()
{
    QFETCH(QString, operation);
    QFETCH(QVariantMap, params);
    const QString room = QStringLiteral("tev_1_gone") + kMuc;
    addSession(room, {QStringLiteral("201")});
    // The request for the details is left without an answer, which keeps the operation waiting
    // long enough for the room to be removed under it.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Hang, KXApiTestTools::reply(QStringLiteral("500")), 1));
    m_page->send(operation, params);
    // The worker takes the operations in order: once the message is sent,
    // the room operation has ended.
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", "tev_1_known"}, {"msg", "{\"type\":\"text\",\"content\":{\"text\":\"after\"}}"}});
    // The request has to be out before the session is deleted; otherwise the operation might find
    // no room at all and take another path.
    QTRY_VERIFY(!m_fake.requests(QStringLiteral("/trv2/rms002")).isEmpty());
    context()->OnDeleteSession(ChatSession::getSession(room));
    // This message can go out only after the room operation has ended, so the checks below look at
    // its final state.
    QTRY_COMPARE(m_rig.im->sent().size(), 1);

    QVERIFY(!ChatSession::getSession(room));
    // Asking the server to change members would mean that the operation went on with the removed
    // room.
    QVERIFY(!imCalls(room).contains(QStringLiteral("ModifyMembers")));
}

void tst_JsRoomOperations::createChatRoomIdAnswersAddresses_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("count");
    // A count that is missing, zero, negative or not a number is raised to one, so the page gets
    // at least one address.
    QTest::newRow("no count") << QVariantMap{{"callback", "ids"}} << 1;
    QTest::newRow("count 0") << QVariantMap{{"callback", "ids"}, {"count", 0}} << 1;
    QTest::newRow("count not a number") << QVariantMap{{"callback", "ids"}, {"count", "many"}} << 1;
    QTest::newRow("count 3") << QVariantMap{{"callback", "ids"}, {"count", 3}} << 3;
    QTest::newRow("negative count") << QVariantMap{{"callback", "ids"}, {"count", -5}} << 1;
    // A million is cut down to the bound, which limits the work a single request can cause.
    QTest::newRow("count beyond the bound")
            << QVariantMap{{"callback", "ids"}, {"count", 1000000}} << JsRoomOperations::kMaxRoomIds;
}

void tst_JsRoomOperations::createChatRoomIdAnswersAddresses()
{
    QFETCH(QVariantMap, params);
    QFETCH(int, count);
    m_page->send(QStringLiteral("createChatRoomId"), params);
    // The window thread is not held while the addresses are made.
    QCOMPARE(m_page->lastAnswer(QStringLiteral("ids")), QStringLiteral("<none>"));
    QTRY_VERIFY_WITH_TIMEOUT(m_page->lastAnswer(QStringLiteral("ids")) != QLatin1String("<none>"), 60000);
    const QVariantList ids = json(m_page->lastAnswer(QStringLiteral("ids"))).toList();
    QCOMPARE(ids.size(), count);
    // A set drops repeats, so its size equals the count only when no address was handed out twice.
    QSet<QString> distinct;
    for (const QVariant &id : ids) {
        QVERIFY2(id.toString().endsWith(kMuc), qPrintable(id.toString()));
        distinct << id.toString();
    }
    QCOMPARE(distinct.size(), count);
}

QTEST_MAIN(tst_JsRoomOperations)
#include "tst_JsRoomOperations.moc"
