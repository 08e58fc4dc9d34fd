#include "business/cef3/JsSessionQueries.h"

#include "business/api/records/LoginRespBody.h"
#include "business/context/DataContext.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ListedSessions.h"
#include "business/conversation/RosterProvider.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/cef3/KXPageOperationsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QDate>
#include <QJsonObject>
#include <QPixmap>
#include <QTimer>
#include <QtTest>

// The page queries on sessions, room members and the user, and the
// operations that show a conversation or its history, sent by a page of the
// recording browser through the client's operation table, with the IM
// account recorded and the back end faked.
class tst_JsSessionQueries : public QObject, private KXPageOperationsTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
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
    // The session ids of a getSessions answer, without the room domain.
    static QStringList idsOf(const QString &answer);
};

void tst_JsSessionQueries::initTestCase()
{
    setUp();
}

// QtTest runs this before each test function and again before each row of a data-driven one, so
// state that must not pass from row to row belongs in resetCase().
void tst_JsSessionQueries::init()
{
    resetCase();
}

void tst_JsSessionQueries::cleanupTestCase()
{
    finishCase();
}

// Keeps the order of the answer, and cuts the room domain so that the expected lists can use bare
// ids: "organ_0_a" followed by kMuc becomes "organ_0_a".
QStringList tst_JsSessionQueries::idsOf(const QString &answer)
{
    QStringList ids;
    for (const QVariant &entry : json(answer).toList())
        ids << entry.toMap().value(QStringLiteral("sessionId")).toString().remove(kMuc);
    return ids;
}

void tst_JsSessionQueries::getSessionsByTypeCode_data()
{
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<QStringList>("ids");

    // Same ids in the same order as the list getSessionsByTypeCode() installs. The comparison is
    // of ordered lists, so a new id has to go to the same place in both. plain_h and
    // pushSession_100 fit none of the narrower rows and are expected only when every session is
    // asked for.
    const QStringList all{"organ_0_a", "organ_0_b", "union_c", "tev_1_d", "tev_3_e", "tev_4_f", "tev_0_g", "plain_h",
                          "pushSession_100"};
    QTest::newRow("none asked") << QVariantList{} << all;
    QTest::newRow("6: every session") << QVariantList{6} << all;
    QTest::newRow("1: other organisations") << QVariantList{1} << QStringList{"organ_0_a"};
    // The two private chats differ in the organisation set on them, 7 for organ_0_a and 12 for
    // organ_0_b, so this row counts on 12 being the user's own organisation.
    QTest::newRow("7: own organisation") << QVariantList{7} << QStringList{"organ_0_b"};
    QTest::newRow("1 and 7: every private chat") << QVariantList{1, 7} << QStringList{"organ_0_a", "organ_0_b"};
    QTest::newRow("3: rooms") << QVariantList{3} << QStringList{"tev_1_d", "tev_3_e"};
    // Asks for the three codes together, so the row fixes their union and the list order, not
    // which code picks which session.
    QTest::newRow("2, 4, 5") << QVariantList{2, 4, 5} << QStringList{"union_c", "tev_4_f", "tev_0_g"};
    // A code that is not known selects nothing; it must not fall back to the full list as an empty
    // selection does.
    QTest::newRow("unknown code") << QVariantList{9} << QStringList{};
}

void tst_JsSessionQueries::getSessionsByTypeCode()
{
    QFETCH(QVariantList, types);
    QFETCH(QStringList, ids);

    QList<ChatSession *> listed;
    for (const char *id : {"organ_0_a", "organ_0_b", "union_c", "tev_1_d", "tev_3_e", "tev_4_f", "tev_0_g",
                           "plain_h", "pushSession_100"}) {
        // A session that is already registered under the id, for instance from an earlier row, is
        // used again; addSession() is called just for ids that have none.
        ChatSession *session = ChatSession::getSession(id);
        listed << (session ? session : addSession(id));
    }
    listed.at(0)->setOrganId(QStringLiteral("7"));
    listed.at(1)->setOrganId(QStringLiteral("12"));
    // The list is captured by value, so the function does not depend on the local variable when
    // the client calls it later.
    installListedSessions([listed] { return listed; });
    m_page->send(QStringLiteral("getSessions"), {{"types", types}, {"callback", "got"}});
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("got")) != QLatin1String("<none>"));
    QCOMPARE(idsOf(m_page->lastAnswer(QStringLiteral("got"))), ids);
    // Without the function the client has no sessions to list, the state sessionEntries() expects
    // at its start.
    installListedSessions({});
}

void tst_JsSessionQueries::sessionEntries()
{
    // Before the list has sessions, a page learns of none.
    m_page->send(QStringLiteral("getSessions"), {{"callback", "early"}});
    QTRY_COMPARE(m_page->lastAnswer(QStringLiteral("early")), QStringLiteral("[]"));

    ChatSession *chat = addSession(QStringLiteral("organ_0_x"));
    // 30 is the id of a user the client already knows: buId 201, nick nick201, organisation 7. The
    // target fields checked below come from that user and not from the session, which is given
    // neither nick nor buId here.
    chat->setUserDBId(QStringLiteral("30"));
    chat->setUnionName(QStringLiteral("联盟"));
    ChatSession *room = addSession(QStringLiteral("tev_1_x"));
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    room->setPic(picture);
    installListedSessions([chat, room] { return QList<ChatSession *>{chat, room}; });
    // Code 1 takes the private chat, whose peer belongs to organisation 7, and code 3 takes the
    // room. The entries keep the order of the installed list, so the chat is at 0 and the room at
    // 1.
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
    // Fields that do not apply are left out and not sent empty: a session without a picture has no
    // avatar key, and a room has no targetNick.
    QVERIFY(!peer.contains("avatar"));
    const QVariantMap group = entries.at(1).toMap();
    QVERIFY(group.value("avatar").toString().startsWith(QStringLiteral("data:image/jpg;base64,")));
    QVERIFY(!group.contains("targetNick"));
    // Takes what follows the first comma of the data URL and decodes it, so that a correct prefix
    // with no picture data behind it fails.
    QVERIFY(!QByteArray::fromBase64(group.value("avatar").toString().section(',', 1).toLatin1()).isEmpty());
}

// A peer the context lacks is asked for on the pool: the window thread's
// loop turns meanwhile, and the answer, built from values taken before,
// names the peer even when the session went in the meantime.
void tst_JsSessionQueries::sessionPeersFetchedLater()
{
    ChatSession *chat = addSession(QStringLiteral("organ_0_late"));
    chat->setUserDBId(QStringLiteral("88"));
    installListedSessions([chat] { return QList<ChatSession *>{chat}; });
    const QJsonObject user{{QStringLiteral("buId"), QStringLiteral("288")}, {QStringLiteral("userId"), 88},
                           {QStringLiteral("organId"), 9},                   {QStringLiteral("nickName"), QStringLiteral("迟到")},
                           {QStringLiteral("organAbbr"), QStringLiteral("迟")}, {QStringLiteral("mode"), 0}};
    // The reply describes user 88, the id set on the chat, with a nick the session itself does not
    // carry. Finding that nick in the answer shows that it came from this fetch.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Hang,
                            KXApiTestTools::reply(QStringLiteral("200"), user), 2));
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    m_page->send(QStringLiteral("getSessions"), {{"callback", "late"}});
    QTRY_VERIFY(!m_fake.requests(QStringLiteral("/trv2/oum114")).isEmpty());
    // The server holds its answer for two seconds: the loop turns, no answer yet.
    QTRY_VERIFY(ticked);
    QCOMPARE(m_page->lastAnswer(QStringLiteral("late")), QStringLiteral("<none>"));
    // The installed function holds a raw pointer to the chat, so it is taken away before the
    // session is deleted. Both happen while the request is still open.
    installListedSessions({});
    context()->OnDeleteSession(chat);

    // The server's delay uses up part of the wait, hence a limit longer than the five seconds
    // QTRY_VERIFY allows by default.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->lastAnswer(QStringLiteral("late")) != QLatin1String("<none>"), 15000);
    const QVariantList entries = json(m_page->lastAnswer(QStringLiteral("late"))).toList();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().toMap().value("sessionId").toString(), QStringLiteral("organ_0_late") + kMuc);
    QCOMPARE(entries.first().toMap().value("targetNick").toString(), QStringLiteral("迟到"));
}

void tst_JsSessionQueries::roomMembers()
{
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_known"}, {"callback", "members"}});
    // The unknown member is asked of the server first.
    QTRY_VERIFY(m_page->lastAnswer(QStringLiteral("members")) != QLatin1String("<none>"));
    const QVariantList members = json(m_page->lastAnswer(QStringLiteral("members"))).toList();
    // A member the client cannot resolve is left out.
    QCOMPARE(members.size(), 1);
    const QVariantMap expected{{"userId", 30},       {"buId", "201"},       {"nick", "nick201"},
                               {"organId", "7"},     {"organAbbr", "org7"}, {"organName", ""}};
    // Compares the whole map, so an added, renamed or dropped key fails as well as a wrong value.
    // An empty organisation name is still sent as an empty string.
    QCOMPARE(members.first().toMap(), expected);

    // One request names no room and the other a room that does not exist. Each puts up its own
    // message box within send(), as the texts are compared without waiting, and neither calls the
    // callback: the count stays at the one answer from above.
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"callback", "members"}});
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_none"}, {"callback", "members"}});
    QCOMPARE(m_boxes->texts, (QStringList{"获取聊天室成员缺少参数roomId", "获取聊天室成员失败，无聊天室roomId"}));
    QCOMPARE(m_page->answers(QStringLiteral("members")).size(), 1);
}

// A member the context lacks is fetched without holding the window.
void tst_JsSessionQueries::roomMembersFetchedLater()
{
    // The session is filed under the id with the room domain, while the page asks with the bare
    // id; the client has to bring the two together.
    addSession(QStringLiteral("tev_1_latemember") + kMuc, {QStringLiteral("289")});
    const QJsonObject user{{QStringLiteral("buId"), QStringLiteral("289")}, {QStringLiteral("userId"), 89},
                           {QStringLiteral("organId"), 9},                   {QStringLiteral("nickName"), QStringLiteral("迟到")},
                           {QStringLiteral("organAbbr"), QStringLiteral("迟")}, {QStringLiteral("mode"), 0}};
    const QString path = QStringLiteral("/trv2/oum114");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 10));
    m_page->send(QStringLiteral("getChatRoomMembers"), {{"roomId", "tev_1_latemember"}, {"callback", "late"}});
    QTRY_VERIFY(!m_fake.requests(path).isEmpty());
    // The timer is set after the request has reached the server. Its tick therefore shows the
    // window's loop turning while the fetch is open, and the answer must still be outstanding at
    // that point.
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

void tst_JsSessionQueries::usersFetchedAfterThePageClosed_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("getSessions: page closed before the peers came") << "getSessions";
    QTest::newRow("getChatRoomMembers: page closed before the members came") << "getChatRoomMembers";
}

// The page's dialog is closed while the users it asked about are fetched:
// the users are still filed, the answer goes nowhere, and nothing breaks.
void tst_JsSessionQueries::usersFetchedAfterThePageClosed()
{
    QFETCH(QString, type);
    const bool sessions = type == QLatin1String("getSessions");
    // Each row has a user of its own, 286/86 or 287/87, also different from those of the other
    // cases. A user already known from an earlier row would not be fetched, and the wait for the
    // request would time out.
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
    // The same parameters serve both operations; roomId matters to getChatRoomMembers, while
    // getSessions takes its sessions from the installed function.
    m_page->send(type, {{"roomId", "tev_1_closedpage"}, {"callback", "closed"}});
    QTRY_VERIFY(!m_fake.requests(path).isEmpty());
    // Closing comes after the request has arrived and before the reply is released, so the fetch
    // is certain to be in flight when the page goes.
    m_page->closePage();

    QVERIFY(m_fake.release(path));
    // A private chat knows its peer by database id and a room knows its members by buId, so each
    // row looks the user up by the key its fetch started from.
    if (sessions)
        QTRY_VERIFY_WITH_TIMEOUT(RosterProvider::instance()->knownUserByDbId(dbId), 15000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(RosterProvider::instance()->knownUser(buid), 15000);
    // Lets events that are already queued run, so that an answer wrongly sent to the closed page
    // would have shown itself before the check.
    QVERIFY(KXTestEnv::loopTurns());
    // A page opened afterwards got nothing it did not ask for.
    QVERIFY(m_page->openPage());
    QCOMPARE(m_page->lastAnswer(QStringLiteral("closed")), QStringLiteral("<none>"));
    installListedSessions({});
    context()->OnDeleteSession(chat);
}

void tst_JsSessionQueries::userInfoGoesQuietlyWithoutIntroductions()
{
    LoginRespBody login;
    login.accessToken = QStringLiteral("access-7f3a");
    login.imToken = QStringLiteral("im-9c1d");
    login.organ.introduction = QStringLiteral("about us");
    login.grpInfo.introduction = QStringLiteral("about the group");
    // The login answer is process-wide state and has to be in place before the page asks, because
    // getUserInfo answers within send(): the result is read below without a wait.
    DataContext::setLoginResp(login);

    m_page->send(QStringLiteral("getUserInfo"), {{"callback", "me"}});
    const QVariantMap answer = json(m_page->lastAnswer(QStringLiteral("me"))).toMap();
    QCOMPARE(answer.value("accessToken").toString(), QStringLiteral("access-7f3a"));
    QCOMPARE(answer.value("domain").toString(), QStringLiteral("@kx.test"));
    QCOMPARE(answer.value("mucDomain").toString(), kMuc);
    QCOMPARE(answer.value("organ").toMap().value("introduction").toString(), QString());
    QCOMPARE(answer.value("grpInfo").toMap().value("introduction").toString(), QString());
    // The page does receive the access token in its answer, yet echoed() must find neither that
    // token nor the IM one.
    QVERIFY(!m_page->echoed(QStringLiteral("access-7f3a")));
    QVERIFY(!m_page->echoed(QStringLiteral("im-9c1d")));
}

void tst_JsSessionQueries::historyAndRetiredOperation()
{
    m_page->send(QStringLiteral("showChatHistory"), {{"roomId", "tev_1_known"}, {"date", "2026-03-04"}, {"title", "T"}});
    // With neither date nor title given, the client fills in today's date in Beijing time and the
    // default title; the second history entry below checks both.
    m_page->send(QStringLiteral("showChatHistory"), {{"roomId", "tev_1_known"}});
    m_page->send(QStringLiteral("showChatHistory"), {{"title", "T"}});
    m_page->send(QStringLiteral("openSingleSession"), {});
    const QString room = QStringLiteral("tev_1_known") + kMuc;
    QCOMPARE(m_shell.histories(),
             (QStringList{room + "|2026-03-04|T", room + "|" + BeiJingTime::today().toString(Qt::ISODate) + "|消息记录"}));
    QCOMPARE(m_boxes->texts, (QStringList{"php 查看聊天记录缺少参数roomId", "openSingleSession接口已失效！"}));
}

void tst_JsSessionQueries::serviceChatThatCannotBeHadIsTold_data()
{
    QTest::addColumn<QString>("code");  // the server's answer; empty: none in time
    QTest::addColumn<bool>("shown");
    QTest::newRow("room found") << "200" << true;
    QTest::newRow("server refused") << "500" << false;
    QTest::newRow("no answer (time-out)") << QString() << false;
}

// The page asks for the customer-service chat: it opens, or the user reads
// once that it could not be had.
void tst_JsSessionQueries::serviceChatThatCannotBeHadIsTold()
{
    QFETCH(QString, code);
    QFETCH(bool, shown);
    const QString path = QStringLiteral("/trv2/cs001");
    const QJsonObject room{{QStringLiteral("roomId"), QStringLiteral("tev_0_service")}};
    // The time-out row also prepares a good reply. It is released after the client has given up,
    // to show that a late room is not opened.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold,
                            KXApiTestTools::reply(code.isEmpty() ? QStringLiteral("200") : code, room), 20));
    // Passes true for the time-out row alone. As a local it lasts to the end of the case, past the
    // late release.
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
    // The sum settles for either outcome: a found room gives 1 + 0, a refusal or time-out 0 + 1.
    // The separate checks below then tell which it was.
    QTRY_COMPARE(opened() + m_boxes->texts.size(), 1);
    if (code.isEmpty())
        QVERIFY(m_fake.release(path));
    // Gives a second box, a late opening or a repeated request the chance to happen before the
    // counts are compared for good.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(m_boxes->texts, told);
    QCOMPARE(opened(), shown ? 1 : 0);
    QCOMPARE(m_fake.requests(path).size(), 1);
    resetServiceSession();
    // Removes the sessions this row opened, so that the next one does not find them. An event
    // whose id has no session is passed over.
    for (const KXPageShell::Event &event : m_shell.events()) {
        if (ChatSession *session = ChatSession::getSession(event.id))
            context()->OnDeleteSession(session);
    }
}

// Supplies main() and the application object. The moc file is included after the class because its
// code needs the full declaration, which exists just in this source file.
QTEST_MAIN(tst_JsSessionQueries)
#include "tst_JsSessionQueries.moc"
