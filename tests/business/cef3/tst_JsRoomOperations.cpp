#include "business/cef3/JsRoomOperations.h"

#include "business/api/records/LoginRespBody.h"
#include "business/cef3/JsSessionQueries.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ListedSessions.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/cef3/KXPageRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kMuc = QStringLiteral("@muc.kx.test");
const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

ChatSession *addSession(const QString &id, const QStringList &members = {}, const QStringList &admins = {})
{
    ChatSession session;
    session.setID(id);
    for (const QString &member : members)
        session.addUser(member);
    for (const QString &admin : admins)
        session.addAdmin(admin);
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

QVariant json(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).toVariant();
}

QStringList idsOf(const QString &answer)
{
    QStringList ids;
    for (const QVariant &entry : json(answer).toList())
        ids << entry.toMap().value(QStringLiteral("sessionId")).toString().remove(kMuc);
    return ids;
}

} // namespace

// The page operations on rooms, sessions, members and the user, sent by a
// page of the recording browser through the client's operation table, with
// the IM account recorded and the back end faked.
class tst_JsRoomOperations : public QObject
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
    void createChatRoomGrantsNoAdministrators();
    void createChatRoomRefusedByTheImServer();
    void roomLeftWhileItsDetailsLoad_data();
    void roomLeftWhileItsDetailsLoad();
    void createChatRoomIdAnswersAddresses_data();
    void createChatRoomIdAnswersAddresses();
    void getSessionsByTypeCode_data();
    void getSessionsByTypeCode();
    void sessionEntries();
    void sessionPeersFetchedLater();
    void roomMembers();
    void roomMembersFetchedLater();
    void usersFetchedAfterThePageClosed_data();
    void usersFetchedAfterThePageClosed();
    void userInfoGoesQuietlyWithoutIntroductions();
    void historyAndRetiredOperation();
    void serviceChatThatCannotBeHadIsTold_data();
    void serviceChatThatCannotBeHadIsTold();

private:
    QStringList imCalls(const QString &room) const;

    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXPageShell m_shell;
    KXJsonApiFake m_fake;
    std::unique_ptr<KXPageRig> m_page;
    std::unique_ptr<KXBoxAnswerer> m_boxes;
};

void tst_JsRoomOperations::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    m_shell.own = m_rig.shell.own;
    IChatShell::install(&m_shell);
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    KXChatTestRig::addUser(QStringLiteral("1234"), 1234, QStringLiteral("8"));
    KXChatTestRig::addUser(QStringLiteral("1234a56"), 99, QStringLiteral("8"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    JsRoomOperations::Waits waits;
    waits.noticeDelayMs = 1;
    waits.detailDelayMs = 1;
    waits.sentWaitSecs = 0;
    JsRoomOperations::setWaits(waits);
    addSession(QStringLiteral("tev_1_known") + kMuc, {QStringLiteral("201"), QStringLiteral("nobody")});
}

void tst_JsRoomOperations::init()
{
    // The server knows no user and no room the tests do not file themselves.
    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    m_shell.clear();
    m_rig.im->clearSent();
    m_page.reset();
    m_page = std::make_unique<KXPageRig>();
    QVERIFY(m_page->openPage());
    m_boxes = std::make_unique<KXBoxAnswerer>();
}

void tst_JsRoomOperations::cleanupTestCase()
{
    m_boxes.reset();
    m_page.reset();
    IChatShell::install(nullptr);
}

QStringList tst_JsRoomOperations::imCalls(const QString &room) const
{
    QStringList calls;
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

    const QString room = QStringLiteral("tev_1_refused");
    const QString known = QStringLiteral("tev_1_known");
    const QVariantMap body{{"type", "text"}, {"content", QVariantMap{{"text", "hi"}}}};
    QTest::newRow("join: uid names nobody") << "joinChatRoom" << QVariantMap{{"roomId", room}, {"uid", "999"}}
                                            << "加入聊天室获取失败: 不合理的参数uid 999";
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
    QTest::newRow("create: target names nobody") << "createChatRoom" << QVariantMap{{"roomId", room}, {"targetUID", "999a1"}}
                                                 << "php 创建会话缺少参数targetUID";
    QTest::newRow("quit: no room") << "quitChatRoom" << QVariantMap{} << "php 退出聊天室缺少参数roomId";
    QTest::newRow("send: no room") << "sendChatMessage" << QVariantMap{{"msg", body}} << "php 发送消息缺少参数roomId";
    QTest::newRow("send: unknown room") << "sendChatMessage" << QVariantMap{{"roomId", room}, {"msg", body}}
                                        << "php 发送消息失败，会话tev_1_refused@muc.kx.test不存在";
    QTest::newRow("send: no body") << "sendChatMessage" << QVariantMap{{"roomId", known}, {"msg", ""}}
                                   << "php 发送消息缺少参数msg";
    QTest::newRow("send: in another user's name")
            << "sendChatMessage" << QVariantMap{{"roomId", known}, {"msg", body}, {"senderId", "201"}}
            << "php 发送消息参数senderId不合理";
}

void tst_JsRoomOperations::refusedBeforeAnythingChanges()
{
    QFETCH(QString, operation);
    QFETCH(QVariantMap, params);
    QFETCH(QString, text);

    const QStringList membersBefore = ChatSession::getSession(QStringLiteral("tev_1_known") + kMuc)->members();
    m_page->send(operation, params);
    QTRY_COMPARE(m_boxes->texts, QStringList{text});
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("错误提示")});
    QVERIFY(m_rig.im->sent().isEmpty());
    QVERIFY(!ChatSession::getSession(QStringLiteral("tev_1_refused") + kMuc));
    QCOMPARE(ChatSession::getSession(QStringLiteral("tev_1_known") + kMuc)->members(), membersBefore);
    QVERIFY(m_shell.events().isEmpty());
}

// The IM server refuses the new members of a known room: they leave the
// room again, nobody is announced or shown, and the page's user is told.
void tst_JsRoomOperations::joinRefusedByTheImServer()
{
    const QString room = QStringLiteral("tev_1_imrefused") + kMuc;
    ChatSession *session = addSession(room, {QStringLiteral("100")});
    m_rig.im->holdMemberChanges();
    m_page->send(QStringLiteral("joinChatRoom"),
                 {{"roomId", "tev_1_imrefused"}, {"buids", QVariantList{"201"}}, {"notice", 1}, {"goto", 1}});
    QTRY_VERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + room));
    m_rig.im->releaseMemberChanges(false);

    QTRY_COMPARE(m_boxes->texts, QStringList{joinRefusedText()});
    QCOMPARE(m_boxes->titles, QStringList{QStringLiteral("错误提示")});
    QTRY_COMPARE(ChatSession::getSession(room)->members(), QStringList{QStringLiteral("100")});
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

    QTest::newRow("own user named") << QVariantList{"100"} << false << false;
    QTest::newRow("room made again") << QVariantList{"201"} << true << false;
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
    QVERIFY(m_fake.setRouteWhen(QStringLiteral("/trv2/rms006"), name, KXJsonApiFake::Close, QString()));
    quitChatRoom(room, false);
    QTRY_COMPARE(m_boxes->texts.size(), 1);
    QVERIFY(isLeavePending(room));
    if (forgotten)
        context()->OnDeleteSession(ChatSession::getSession(room));
    const auto cleanup = qScopeGuard([room] {
        dropPendingLeave(room);
        if (ChatSession *session = ChatSession::getSession(room))
            context()->OnDeleteSession(session);
    });

    m_page->send(QStringLiteral("joinChatRoom"), {{"roomId", name}, {"buids", buids}});
    // The page's next operation runs once the join is through.
    const QString barrier = QStringLiteral("QuitRoom:tev_1_barrier") + kMuc;
    const int barriers = m_rig.im->calls().count(barrier);
    m_page->send(QStringLiteral("quitChatRoom"), {{"roomId", "tev_1_barrier"}});
    QTRY_COMPARE(m_rig.im->calls().count(barrier), barriers + 1);
    QVERIFY(KXTestEnv::loopTurns());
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
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", room}, {"msg", QVariantMap{{"type", "text"}, {"sendMsgKey", "forged"}, {"content", QVariantMap{{"text", "one"}}}}}});
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", "tev_1_r1"}, {"msg", "{\"type\":\"text\",\"content\":{\"text\":\"two\"}}"}, {"senderId", "100"}});
    QTRY_COMPARE(m_rig.im->sent().size(), 3);

    ChatSession *session = ChatSession::getSession(room);
    QVERIFY(session);
    // The uid's suffix joins the found user's id; the own user joins too.
    QCOMPARE(QSet<QString>(session->members().cbegin(), session->members().cend()),
             (QSet<QString>{"1234a56", "201", "100"}));
    QVERIFY(session->admins().isEmpty());
    // A room takes no peer card, and the page's own "buid" is not kept.
    QCOMPARE(session->buid(), QString());
    QCOMPARE(session->unionName(), QStringLiteral("联盟"));
    QVERIFY(!session->isReadOnly());
    QVERIFY(session->avatar() != QLatin1String("/etc/passwd"));

    const auto sent = m_rig.im->sent();
    const NoticeMessage notice(sent.at(0).second);
    QCOMPARE(notice.getType(), 12u);
    QCOMPARE(notice.getParam(QStringLiteral("businessType")).toString(), QStringLiteral("muc_addmember"));
    QCOMPARE(notice.getParam(QStringLiteral("subtype")).toString(), QStringLiteral("all"));
    QString text = notice.text();
    QVERIFY(text.endsWith(QStringLiteral(" 加入聊天")));
    text.chop(5);
    QStringList joined = text.split(QStringLiteral("、"));
    joined.sort();
    QCOMPARE(joined, (QStringList{"nick1234-org8", "nick201-org7", "阿明-东方"}));
    QStringList bodies;
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(sent.at(i).first, room);
        QCOMPARE(sent.at(i).second.getSenderId(), QStringLiteral("100"));
        QVERIFY(sent.at(i).second.getID().startsWith(room + QLatin1Char('_')));
        bodies << sent.at(i).second.getBody();
    }
    QCOMPARE(bodies.mid(1), (QStringList{"one", "two"}));
    QCOMPARE(m_shell.events().size(), 1);
    QCOMPARE(m_shell.events().first().code, 1001u);
    QCOMPARE(m_shell.events().first().id, room);

    // Leaving tells the room, leaves it and forgets it; the IM room's end of
    // the membership is kept until the room agreed.
    m_rig.im->holdMemberChanges();
    m_page->send(QStringLiteral("quitChatRoom"), {{"roomId", "tev_1_r1"}});
    QTRY_VERIFY(!ChatSession::getSession(room));
    const NoticeMessage left(m_rig.im->sent().last().second);
    QCOMPARE(left.getParam(QStringLiteral("businessType")).toString(), QStringLiteral("muc_removemember"));
    QCOMPARE(left.getParam(QStringLiteral("subtype")).toString(), QStringLiteral("none"));
    QCOMPARE(left.getParam(QStringLiteral("linkNo")).toString(), QStringLiteral("100"));
    QCOMPARE(imCalls(room), (QStringList{"CreateSession", "SendIMMessage", "SendIMMessage", "SendIMMessage",
                                         "SendIMMessage", "QuitRoom", "QuitRoom"}));
    QVERIFY(isLeavePending(room));
    m_rig.im->releaseMemberChanges(true);
    QTRY_VERIFY(!isLeavePending(room));
    QVERIFY(m_boxes->texts.isEmpty());
}

void tst_JsRoomOperations::createChatRoomGrantsNoAdministrators()
{
    const QString room = QStringLiteral("tev_1_c1") + kMuc;
    ChatSession *existing = addSession(room, {QStringLiteral("201")}, {QStringLiteral("201")});
    existing->setIsHidden(true);
    m_page->send(QStringLiteral("createChatRoom"),
                 {{"roomId", "tev_1_c1"}, {"targetUID", "31"}, {"goto", 1}, {"reqUniqNo", "R-1"}, {"isHidden", 1}});
    m_page->send(QStringLiteral("createChatRoom"), {{"roomId", "tev_1_c2"}, {"targetUID", "31"}});
    QTRY_VERIFY(ChatSession::getSession(QStringLiteral("tev_1_c2") + kMuc));

    // The target and the own user become members; administrators stay the
    // server's.
    QTRY_VERIFY(!existing->isHidden());
    QCOMPARE(existing->members(), (QList<QString>{"201", "202", "100"}));
    QCOMPARE(existing->admins(), QList<QString>{"201"});
    QCOMPARE(existing->reqUniqNo(), QStringLiteral("R-1"));
    QVERIFY(imCalls(room).contains(QStringLiteral("ModifyMembers")));
    QCOMPARE(m_shell.events().first().code, 1001u);

    ChatSession *fresh = ChatSession::getSession(QStringLiteral("tev_1_c2") + kMuc);
    QCOMPARE(fresh->members(), (QList<QString>{"202", "100"}));
    QVERIFY(fresh->admins().isEmpty());
    QVERIFY(fresh->getLastTime() > 0);
    QCOMPARE(m_shell.events().size(), 1);
}

// The IM server refuses the members of an existing room the page opens a
// chat in: they leave the session again, the user is told once, and nothing
// is shown.
void tst_JsRoomOperations::createChatRoomRefusedByTheImServer()
{
    const QString room = QStringLiteral("tev_1_crefused") + kMuc;
    ChatSession *session = addSession(room, {QStringLiteral("201")}, {QStringLiteral("201")});
    m_rig.im->holdMemberChanges();
    m_page->send(QStringLiteral("createChatRoom"), {{"roomId", "tev_1_crefused"}, {"targetUID", "31"}, {"goto", 1}});
    QTRY_VERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + room));
    m_rig.im->releaseMemberChanges(false);

    QTRY_COMPARE(m_boxes->texts, QStringList{joinRefusedText()});
    QTRY_COMPARE(ChatSession::getSession(room)->members(), QStringList{QStringLiteral("201")});
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_boxes->texts.size(), 1);
    QVERIFY(m_shell.events().isEmpty());
    context()->OnDeleteSession(session);
}

void tst_JsRoomOperations::roomLeftWhileItsDetailsLoad_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QVariantMap>("params");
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
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Hang, KXApiTestTools::reply(QStringLiteral("500")), 1));
    m_page->send(operation, params);
    // The worker takes the operations in order: once the message is sent,
    // the room operation has ended.
    m_page->send(QStringLiteral("sendChatMessage"),
                 {{"roomId", "tev_1_known"}, {"msg", "{\"type\":\"text\",\"content\":{\"text\":\"after\"}}"}});
    QTRY_VERIFY(!m_fake.requests(QStringLiteral("/trv2/rms002")).isEmpty());
    context()->OnDeleteSession(ChatSession::getSession(room));
    QTRY_COMPARE(m_rig.im->sent().size(), 1);

    QVERIFY(!ChatSession::getSession(room));
    QVERIFY(!imCalls(room).contains(QStringLiteral("ModifyMembers")));
}

void tst_JsRoomOperations::createChatRoomIdAnswersAddresses_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<int>("count");
    QTest::newRow("no count") << QVariantMap{{"callback", "ids"}} << 1;
    QTest::newRow("count 0") << QVariantMap{{"callback", "ids"}, {"count", 0}} << 1;
    QTest::newRow("count not a number") << QVariantMap{{"callback", "ids"}, {"count", "many"}} << 1;
    QTest::newRow("count 3") << QVariantMap{{"callback", "ids"}, {"count", 3}} << 3;
    QTest::newRow("negative count") << QVariantMap{{"callback", "ids"}, {"count", -5}} << 1;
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
    QSet<QString> distinct;
    for (const QVariant &id : ids) {
        QVERIFY2(id.toString().endsWith(kMuc), qPrintable(id.toString()));
        distinct << id.toString();
    }
    QCOMPARE(distinct.size(), count);
}

void tst_JsRoomOperations::getSessionsByTypeCode_data()
{
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<QStringList>("ids");

    const QStringList all{"organ_0_a", "organ_0_b", "union_c", "tev_1_d", "tev_3_e", "tev_4_f", "tev_0_g", "plain_h",
                          "pushSession_100"};
    QTest::newRow("none asked") << QVariantList{} << all;
    QTest::newRow("6: every session") << QVariantList{6} << all;
    QTest::newRow("1: other organisations") << QVariantList{1} << QStringList{"organ_0_a"};
    QTest::newRow("7: own organisation") << QVariantList{7} << QStringList{"organ_0_b"};
    QTest::newRow("1 and 7: every private chat") << QVariantList{1, 7} << QStringList{"organ_0_a", "organ_0_b"};
    QTest::newRow("3: rooms") << QVariantList{3} << QStringList{"tev_1_d", "tev_3_e"};
    QTest::newRow("2, 4, 5") << QVariantList{2, 4, 5} << QStringList{"union_c", "tev_4_f", "tev_0_g"};
    QTest::newRow("unknown code") << QVariantList{9} << QStringList{};
}

void tst_JsRoomOperations::getSessionsByTypeCode()
{
    QFETCH(QVariantList, types);
    QFETCH(QStringList, ids);

    QList<ChatSession *> listed;
    for (const char *id : {"organ_0_a", "organ_0_b", "union_c", "tev_1_d", "tev_3_e", "tev_4_f", "tev_0_g",
                           "plain_h", "pushSession_100"}) {
        ChatSession *session = ChatSession::getSession(id);
        listed << (session ? session : addSession(id));
    }
    listed.at(0)->setOrganId(QStringLiteral("7"));
    listed.at(1)->setOrganId(QStringLiteral("12"));
    installListedSessions([listed] { return listed; });
    m_page->send(QStringLiteral("getSessions"), {{"types", types}, {"callback", "got"}});
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("got")) != QLatin1String("<none>"));
    QCOMPARE(idsOf(m_page->lastAnswer(QStringLiteral("got"))), ids);
    installListedSessions({});
}

void tst_JsRoomOperations::sessionEntries()
{
    // Before the list has sessions, a page learns of none.
    m_page->send(QStringLiteral("getSessions"), {{"callback", "early"}});
    QTRY_COMPARE(m_page->lastAnswer(QStringLiteral("early")), QStringLiteral("[]"));

    ChatSession *chat = addSession(QStringLiteral("organ_0_x"));
    chat->setUserDBId(QStringLiteral("30"));
    chat->setUnionName(QStringLiteral("联盟"));
    ChatSession *room = addSession(QStringLiteral("tev_1_x"));
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    room->setPic(picture);
    installListedSessions([chat, room] { return QList<ChatSession *>{chat, room}; });
    m_page->send(QStringLiteral("getSessions"), {{"types", QVariantList{1, 3}}, {"callback", "got"}});
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("got")) != QLatin1String("<none>"));
    installListedSessions({});

    const QVariantList entries = json(m_page->lastAnswer(QStringLiteral("got"))).toList();
    QCOMPARE(entries.size(), 2);
    const QVariantMap peer = entries.at(0).toMap();
    QCOMPARE(peer.value("sessionId").toString(), QStringLiteral("organ_0_x") + kMuc);
    QCOMPARE(peer.value("union").toString(), QStringLiteral("联盟"));
    QCOMPARE(peer.value("targetUID").toString(), QStringLiteral("30"));
    QCOMPARE(peer.value("targetNick").toString(), QStringLiteral("nick201"));
    QCOMPARE(peer.value("targetBuId").toString(), QStringLiteral("201"));
    QCOMPARE(peer.value("targetOID").toString(), QStringLiteral("7"));
    QVERIFY(!peer.contains("avatar"));
    const QVariantMap group = entries.at(1).toMap();
    QVERIFY(group.value("avatar").toString().startsWith(QStringLiteral("data:image/jpg;base64,")));
    QVERIFY(!group.contains("targetNick"));
    QVERIFY(!QByteArray::fromBase64(group.value("avatar").toString().section(',', 1).toLatin1()).isEmpty());
}

// A peer the context lacks is asked for on the pool: the window thread's
// loop turns meanwhile, and the answer, built from values taken before,
// names the peer even when the session went in the meantime.
void tst_JsRoomOperations::sessionPeersFetchedLater()
{
    ChatSession *chat = addSession(QStringLiteral("organ_0_late"));
    chat->setUserDBId(QStringLiteral("88"));
    installListedSessions([chat] { return QList<ChatSession *>{chat}; });
    const QJsonObject user{{QStringLiteral("buId"), QStringLiteral("288")}, {QStringLiteral("userId"), 88},
                           {QStringLiteral("organId"), 9},                   {QStringLiteral("nickName"), QStringLiteral("迟到")},
                           {QStringLiteral("organAbbr"), QStringLiteral("迟")}, {QStringLiteral("mode"), 0}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Hang,
                            KXApiTestTools::reply(QStringLiteral("200"), user), 2));
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    m_page->send(QStringLiteral("getSessions"), {{"callback", "late"}});
    QTRY_VERIFY(!m_fake.requests(QStringLiteral("/trv2/oum114")).isEmpty());
    // The server holds its answer for two seconds: the loop turns, no answer yet.
    QTRY_VERIFY(ticked);
    QCOMPARE(m_page->lastAnswer(QStringLiteral("late")), QStringLiteral("<none>"));
    installListedSessions({});
    context()->OnDeleteSession(chat);

    QTRY_VERIFY_WITH_TIMEOUT(m_page->lastAnswer(QStringLiteral("late")) != QLatin1String("<none>"), 15000);
    const QVariantList entries = json(m_page->lastAnswer(QStringLiteral("late"))).toList();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().toMap().value("sessionId").toString(), QStringLiteral("organ_0_late") + kMuc);
    QCOMPARE(entries.first().toMap().value("targetNick").toString(), QStringLiteral("迟到"));
}

void tst_JsRoomOperations::roomMembers()
{
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_known"}, {"callback", "members"}});
    // The unknown member is asked of the server first.
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("members")) != QLatin1String("<none>"));
    const QVariantList members = json(m_page->lastAnswer(QStringLiteral("members"))).toList();
    // A member the client cannot resolve is left out.
    QCOMPARE(members.size(), 1);
    const QVariantMap expected{{"userId", 30},       {"buId", "201"},       {"nick", "nick201"},
                               {"organId", "7"},     {"organAbbr", "org7"}, {"organName", ""}};
    QCOMPARE(members.first().toMap(), expected);

    m_page->send(QStringLiteral("getChatRoomMembers"), {{"callback", "members"}});
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_none"}, {"callback", "members"}});
    QCOMPARE(m_boxes->texts, (QStringList{"获取聊天室成员缺少参数roomId", "获取聊天室成员失败，无聊天室roomId"}));
    QCOMPARE(m_page->answers(QStringLiteral("members")).size(), 1);
}

// A member the context lacks is fetched without holding the window.
void tst_JsRoomOperations::roomMembersFetchedLater()
{
    addSession(QStringLiteral("tev_1_latemember") + kMuc, {QStringLiteral("289")});
    const QJsonObject user{{QStringLiteral("buId"), QStringLiteral("289")}, {QStringLiteral("userId"), 89},
                           {QStringLiteral("organId"), 9},                   {QStringLiteral("nickName"), QStringLiteral("迟到")},
                           {QStringLiteral("organAbbr"), QStringLiteral("迟")}, {QStringLiteral("mode"), 0}};
    const QString path = QStringLiteral("/trv2/oum114");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 10));
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_latemember"}, {"callback", "late"}});
    QTRY_VERIFY(!m_fake.requests(path).isEmpty());
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    QTRY_VERIFY(ticked);
    QCOMPARE(m_page->lastAnswer(QStringLiteral("late")), QStringLiteral("<none>"));

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("late")) != QLatin1String("<none>"));
    const QVariantList members = json(m_page->lastAnswer(QStringLiteral("late"))).toList();
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.first().toMap().value("nick").toString(), QStringLiteral("迟到"));
}

void tst_JsRoomOperations::usersFetchedAfterThePageClosed_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("getSessions: page closed before the peers came") << "getSessions";
    QTest::newRow("getChatRoomMembers: page closed before the members came") << "getChatRoomMembers";
}

// The page's dialog is closed while the users it asked about are fetched:
// the users are still filed, the answer goes nowhere, and nothing breaks.
void tst_JsRoomOperations::usersFetchedAfterThePageClosed()
{
    QFETCH(QString, type);
    const bool sessions = type == QLatin1String("getSessions");
    const QString buid = sessions ? QStringLiteral("286") : QStringLiteral("287");
    const int dbId = sessions ? 86 : 87;
    ChatSession *chat = nullptr;
    if (sessions) {
        chat = addSession(QStringLiteral("organ_0_closedpage"));
        chat->setUserDBId(QString::number(dbId));
        installListedSessions([chat] { return QList<ChatSession *>{chat}; });
    } else {
        chat = addSession(QStringLiteral("tev_1_closedpage") + kMuc, {buid});
    }
    const QJsonObject user{{QStringLiteral("buId"), buid},          {QStringLiteral("userId"), dbId},
                           {QStringLiteral("organId"), 9},          {QStringLiteral("nickName"), QStringLiteral("晚到")},
                           {QStringLiteral("organAbbr"), QStringLiteral("晚")}, {QStringLiteral("mode"), 0}};
    const QString path = QStringLiteral("/trv2/oum114");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 20));
    m_page->send(type, {{"roomId", "tev_1_closedpage"}, {"callback", "closed"}});
    QTRY_VERIFY(!m_fake.requests(path).isEmpty());
    m_page->closePage();

    QVERIFY(m_fake.release(path));
    if (sessions)
        QTRY_VERIFY_WITH_TIMEOUT(RosterProvider::instance()->knownUserByDbId(dbId), 15000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(RosterProvider::instance()->knownUser(buid), 15000);
    QVERIFY(KXTestEnv::loopTurns());
    // A page opened afterwards got nothing it did not ask for.
    QVERIFY(m_page->openPage());
    QCOMPARE(m_page->lastAnswer(QStringLiteral("closed")), QStringLiteral("<none>"));
    installListedSessions({});
    context()->OnDeleteSession(chat);
}

void tst_JsRoomOperations::userInfoGoesQuietlyWithoutIntroductions()
{
    LoginRespBody login;
    login.accessToken = QStringLiteral("access-7f3a");
    login.imToken = QStringLiteral("im-9c1d");
    login.organ.introduction = QStringLiteral("about us");
    login.grpInfo.introduction = QStringLiteral("about the group");
    DataContext::setLoginResp(login);

    m_page->send(QStringLiteral("getUserInfo"), {{"callback", "me"}});
    const QVariantMap answer = json(m_page->lastAnswer(QStringLiteral("me"))).toMap();
    QCOMPARE(answer.value("accessToken").toString(), QStringLiteral("access-7f3a"));
    QCOMPARE(answer.value("domain").toString(), QStringLiteral("@kx.test"));
    QCOMPARE(answer.value("mucDomain").toString(), kMuc);
    QCOMPARE(answer.value("organ").toMap().value("introduction").toString(), QString());
    QCOMPARE(answer.value("grpInfo").toMap().value("introduction").toString(), QString());
    QVERIFY(!m_page->echoed(QStringLiteral("access-7f3a")));
    QVERIFY(!m_page->echoed(QStringLiteral("im-9c1d")));
}

void tst_JsRoomOperations::historyAndRetiredOperation()
{
    m_page->send(QStringLiteral("showChatHistory"), {{"roomId", "tev_1_known"}, {"date", "2026-03-04"}, {"title", "T"}});
    m_page->send(QStringLiteral("showChatHistory"), {{"roomId", "tev_1_known"}});
    m_page->send(QStringLiteral("showChatHistory"), {{"title", "T"}});
    m_page->send(QStringLiteral("openSingleSession"), {});
    const QString room = QStringLiteral("tev_1_known") + kMuc;
    QCOMPARE(m_shell.histories(),
             (QStringList{room + "|2026-03-04|T", room + "|" + BeiJingTime::today().toString(Qt::ISODate) + "|消息记录"}));
    QCOMPARE(m_boxes->texts, (QStringList{"php 查看聊天记录缺少参数roomId", "openSingleSession接口已失效！"}));
}

void tst_JsRoomOperations::serviceChatThatCannotBeHadIsTold_data()
{
    QTest::addColumn<QString>("code");  // the server's answer; empty: none in time
    QTest::addColumn<bool>("shown");
    QTest::newRow("room found") << "200" << true;
    QTest::newRow("server refused") << "500" << false;
    QTest::newRow("no answer (time-out)") << QString() << false;
}

// The page asks for the customer-service chat: it opens, or the user reads
// once that it could not be had.
void tst_JsRoomOperations::serviceChatThatCannotBeHadIsTold()
{
    QFETCH(QString, code);
    QFETCH(bool, shown);
    const QString path = QStringLiteral("/trv2/cs001");
    const QJsonObject room{{QStringLiteral("roomId"), QStringLiteral("tev_0_service")}};
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            KXApiTestTools::reply(code.isEmpty() ? QStringLiteral("200") : code, room), 20));
    const KXApiTestTools::OneAttempt oneAttempt(code.isEmpty());
    resetServiceSession();

    m_page->send(QStringLiteral("openServiceChatSession"), {});
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    if (!code.isEmpty())
        QVERIFY(m_fake.release(path));
    const QStringList told = shown ? QStringList() : QStringList{QStringLiteral("客服会话打开失败，请稍后重试。")};
    const auto opened = [this] {
        int count = 0;
        for (const KXPageShell::Event &event : m_shell.events())
            count += event.code == IChatShell::ShowSession ? 1 : 0;
        return count;
    };
    QTRY_COMPARE(opened() + m_boxes->texts.size(), 1);
    if (code.isEmpty())
        QVERIFY(m_fake.release(path));
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_boxes->texts, told);
    QCOMPARE(opened(), shown ? 1 : 0);
    QCOMPARE(m_fake.requests(path).size(), 1);
    resetServiceSession();
    for (const KXPageShell::Event &event : m_shell.events()) {
        if (ChatSession *session = ChatSession::getSession(event.id))
            context()->OnDeleteSession(session);
    }
}

QTEST_MAIN(tst_JsRoomOperations)
#include "tst_JsRoomOperations.moc"
