/*
 * Tests chat sessions: the kind read from an id, how ids are built, what survives saving, how
 * messages are ordered, and which title is shown. The cases share one platform set up in
 * initTestCase(), where the own user "100" and the peer "201" have the organ and user numbers that
 * the expected ids are made of. Cases that watch for events clear the shared recorder first and
 * then wait for the event loop to deliver. The title case for an unknown peer also runs a fake API
 * whose reply it holds back.
 */
#include "business/conversation/ChatSession.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/KXSessionListManager.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/core/ApiServiceBase.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The parameter group used by the session and by the sender details in a message.
const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}


} // namespace

class tst_ChatSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void busiType_data();
    void busiType();
    void defaultsSurviveSaveAndReload();
    void hiddenReadsAnyNonZero();
    void organIds();
    void roomIds_data();
    void roomIds();
    void senderDetailsFromMessage();
    void displayOrder();
    void titles();
    void titleWaitsForAnUnknownPeer();
    void listFilter_data();
    void listFilter();

private:
    QTemporaryDir m_dir;
    KXSqliteHistoryStore *m_store = nullptr;
    // Registered once in initTestCase() and shared by all cases, so a case that counts events must
    // clear it first.
    KXEventRecorder m_events;
};

// Sets the numbers that the organ ids below are built from: the own user has number 5 in organ 12,
// and "201" has number 30 in organ 7. Changing any of them changes the expected
// "organ_0_12_7_30_5".
void tst_ChatSession::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("chat.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    KXPlatform::instance()->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    context()->GetMySelf()->setExtID(5);
    context()->GetMySelf()->setOrgId(QStringLiteral("12"));
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
}

// The kind follows from the prefix of the id. "tev_1_" and "tev_2_" share kind 3, the match is
// case-sensitive, and an id with no known prefix falls back to 0.
void tst_ChatSession::busiType_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("kind");
    QTest::newRow("plain room") << QStringLiteral("abc@muc.kx.test") << 0;
    QTest::newRow("organ") << QStringLiteral("organ_0_12_7_30_5@muc.kx.test") << 1;
    QTest::newRow("service") << QStringLiteral("tev_0_x@muc.kx.test") << 2;
    QTest::newRow("room") << QStringLiteral("tev_1_x@muc.kx.test") << 3;
    QTest::newRow("room 2") << QStringLiteral("tev_2_x@muc.kx.test") << 3;
    QTest::newRow("room 2 capitals") << QStringLiteral("TEV_2_x@muc.kx.test") << 0;
    QTest::newRow("group room") << QStringLiteral("tev_3_15_x@muc.kx.test") << 4;
    QTest::newRow("group service") << QStringLiteral("tev_4_x@muc.kx.test") << 5;
    QTest::newRow("union") << QStringLiteral("union_15_12_7_30_5@muc.kx.test") << 6;
    QTest::newRow("push") << QStringLiteral("pushSession_300") << 7;
}

void tst_ChatSession::busiType()
{
    QFETCH(QString, id);
    QFETCH(int, kind);
    ChatSession session;
    session.setID(id);
    QCOMPARE(int(session.busiType()), kind);
}

// Separates what is stored from what belongs to the running session. Defaults and set values must
// come back from the store, while the two load flags must be false again after a reload.
void tst_ChatSession::defaultsSurviveSaveAndReload()
{
    ChatSession session;
    session.setID(QStringLiteral("tev_1_keep@muc.kx.test"));
    QCOMPARE(session.unionId(), QStringLiteral("0"));
    QCOMPARE(session.unionName(), QString());
    QVERIFY(!session.isHidden());
    session.setNick(QStringLiteral("小李"));
    session.setSubType(300);
    session.setExpireTime(77);
    session.setDetailLoad(true);
    session.setIsHistoryLoad(true);
    m_store->SaveSession(session);

    // Sessions come back keyed by id. The copy is kept in a local so that the reference taken from
    // it on the next line stays valid.
    const KXSession loaded = m_store->LoadSession().value(session.getID());
    const ChatSession &reloaded = static_cast<const ChatSession &>(loaded);
    QCOMPARE(reloaded.unionId(), QStringLiteral("0"));
    // Neither parameter was set by this test, so finding them after the reload shows that defaults
    // are saved as real parameters.
    QVERIFY(reloaded.containsExtendParam(QStringLiteral("unionName"), kBusiness));
    QVERIFY(reloaded.containsExtendParam(QStringLiteral("isHidden"), kBusiness));
    QCOMPARE(reloaded.nick(), QStringLiteral("小李"));
    QCOMPARE(reloaded.subType(), 300);
    QCOMPARE(reloaded.expireTime(), 77u);
    // The flag was true when the session was saved. It describes what has been loaded in this run,
    // so it must not be restored.
    QVERIFY(!reloaded.isDetailLoad());
    QVERIFY(!reloaded.isHistoryLoad());
}

// The flag is read as a number, not compared with 1: a stored 2 hides the session as well.
void tst_ChatSession::hiddenReadsAnyNonZero()
{
    ChatSession session;
    session.setExtendParam(QStringLiteral("isHidden"), 2, kBusiness);
    QVERIFY(session.isHidden());
    session.setExtendParam(QStringLiteral("isHidden"), 0, kBusiness);
    QVERIFY(!session.isHidden());
}

// Ids must be equal whichever side builds them, so each pair is sorted with the larger number
// first: organs 7 and 12 give 12_7, users 30 and 5 give 30_5. The pairs are sorted independently,
// so a user's place in the id does not tell which organ the user belongs to.
void tst_ChatSession::organIds()
{
    QCOMPARE(organSessionIdOf(7, 12, 30, 5), QStringLiteral("organ_0_12_7_30_5@muc.kx.test"));
    QCOMPARE(organSessionIdOf(12, 7, 5, 30), organSessionIdOf(7, 12, 30, 5));
    // With equal organs the users are still sorted: 5 and 30 become 30_5.
    QCOMPARE(unionSessionIdOf(QStringLiteral("15"), 7, 7, 5, 30), QStringLiteral("union_15_7_7_30_5@muc.kx.test"));

    context()->GetMySelf()->setNick(QStringLiteral("me"));
    context()->GetMySelf()->setOrgsName(QStringLiteral("org12"));
    // Here the numbers are looked up from the user ids: "100" gives organ 12 and user 5, "201"
    // gives organ 7 and user 30. The result must match the id built from the bare numbers.
    const QString ab = buildOrganSessionId(QStringLiteral("100"), QStringLiteral("201"));
    QCOMPARE(ab, QStringLiteral("organ_0_12_7_30_5@muc.kx.test"));
    QCOMPARE(buildOrganSessionId(QStringLiteral("201"), QStringLiteral("100")), ab);
    QCOMPARE(buildUnionSessionId(QStringLiteral("15"), QStringLiteral("201"), QStringLiteral("100")),
             QStringLiteral("union_15_12_7_30_5@muc.kx.test"));
    // Must be announced before the call that logs it. "999" is not a known user, so the builder
    // warns and returns an empty id; the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    QCOMPARE(buildOrganSessionId(QStringLiteral("100"), QStringLiteral("999")), QString());
}

// The middle of an id differs from call to call, so the rows give patterns: 32 hexadecimal digits
// and three more characters. The group room also carries the union id "15", and kind 5 is the one
// row without a prefix.
void tst_ChatSession::roomIds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("service") << 2 << QStringLiteral("^tev_0_[0-9a-f]{32}[0-9a-z]{3}@muc\\.kx\\.test$");
    QTest::newRow("room") << 3 << QStringLiteral("^tev_1_[0-9a-f]{32}[0-9a-z]{3}@muc\\.kx\\.test$");
    QTest::newRow("group room") << 4 << QStringLiteral("^tev_3_15_[0-9a-f]{32}[0-9a-z]{3}@muc\\.kx\\.test$");
    QTest::newRow("group service") << 5 << QStringLiteral("^[0-9a-f]{32}[0-9a-z]{3}@muc\\.kx\\.test$");
}

void tst_ChatSession::roomIds()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    // The union id is passed for every kind, but only the group room's pattern has a place for it.
    const QString id = buildSessionId(kind, QStringLiteral("15"));
    QVERIFY2(QRegularExpression(pattern).match(id).hasMatch(), qPrintable(id));
}

// A received message may update the name and organ name of a one-to-one organ chat. Nothing is
// taken from the user's own message, nor by a room. The peer's id comes from the message's sender,
// and the numbers the message claims for user and organ are not adopted.
void tst_ChatSession::senderDetailsFromMessage()
{
    ChatSession fresh;
    fresh.setID(organSessionIdOf(7, 12, 30, 5));
    fresh.addAdmin(QStringLiteral("100"));
    fresh.addAdmin(QStringLiteral("201"));
    // The session the context has filed is used from here on, not the local it was made from.
    ChatSession *session = static_cast<ChatSession *>(context()->OnAddSession(fresh));

    KXMessage card;
    card.setSenderId(QStringLiteral("201"));
    card.setExtendParam(QStringLiteral("nick"), QStringLiteral("新名字"), kBusiness);
    card.setExtendParam(QStringLiteral("organName"), QStringLiteral("西方"), kBusiness);
    card.setExtendParam(QStringLiteral("userId"), QStringLiteral("1"), kBusiness);   // a claim
    card.setExtendParam(QStringLiteral("organId"), QStringLiteral("12"), kBusiness); // a claim

    KXMessage own;
    own = card; // assignment copies; a copy would share the parameters
    own.setSenderId(QStringLiteral("100"));
    // Drops whatever filing the session recorded, so that the counts below belong to the
    // setExtendInfo() calls alone.
    m_events.clear();
    // Sent by "100", the own user: taking these details would name the chat after the user instead
    // of the peer.
    session->setExtendInfo(&own, true);
    QCOMPARE(session->nick(), QString());

    ChatSession room;
    room.setID(QStringLiteral("tev_1_card@muc.kx.test"));
    room.addAdmin(QStringLiteral("100"));
    room.addAdmin(QStringLiteral("201"));
    // Same message and same admins as the organ chat; only the kind of session differs, and a room
    // has no single peer to be named after.
    room.setExtendInfo(&card, true);
    QCOMPARE(room.nick(), QString());

    session->setExtendInfo(&card, true);
    QCOMPARE(session->nick(), QStringLiteral("新名字"));
    QCOMPARE(session->organName(), QStringLiteral("西方"));
    QCOMPARE(session->buid(), QStringLiteral("201"));
    // The message carried userId "1" and organId "12", yet both fields stay empty.
    QCOMPARE(session->userDBId(), QString());
    QCOMPARE(session->organId(), QString());
    // The event arrives through the event loop, so the test waits for it instead of comparing at
    // once.
    QTRY_COMPARE(m_events.count(19), 1);
    // The same details a second time change nothing, so no further event is expected.
    session->setExtendInfo(&card, true);
    QCOMPARE(m_events.count(19), 1);
}

// Messages sort by time, and on equal times the one with a "createTime" goes first. They are added
// as undated, dated, earlier, so the expected order cannot come from insertion: 1000 precedes
// 2000, then "dated" wins the tie.
void tst_ChatSession::displayOrder()
{
    ChatSession session;
    session.setID(QStringLiteral("tev_1_order@muc.kx.test"));
    KXMessage undated;
    undated.setID(QStringLiteral("undated"));
    undated.setTime(2000);
    KXMessage dated;
    dated.setID(QStringLiteral("dated"));
    dated.setTime(2000);
    dated.setExtendParam(QStringLiteral("msg_map"), QVariantMap{{"createTime", "2026-01-02 03:04:05"}}, kBusiness);
    KXMessage earlier;
    earlier.setID(QStringLiteral("earlier"));
    earlier.setTime(1000);
    session.addMessage(undated);
    session.addMessage(dated);
    session.addMessage(earlier);
    QStringList order;
    for (KXMessage *message : session.getSortedMessages())
        order << message->getID();
    QCOMPARE(order, (QStringList{"earlier", "dated", "undated"}));
    QVERIFY(compareMessages(session.getMessage(QStringLiteral("dated")), session.getMessage(QStringLiteral("undated"))));
    session.clearMessages();
}

// Goes through the title rules by kind. A push session has none, a service chat has a fixed text,
// a group service adds the union name, and a room shows its own name. An organ chat chooses
// between its name and the peer's nick, depending on the admins, the peer's organ and the peer's
// enterprise flag.
void tst_ChatSession::titles()
{
    ChatSession push;
    push.setID(QStringLiteral("pushSession_300"));
    QCOMPARE(push.showTitle(), QString());
    ChatSession service;
    service.setID(QStringLiteral("tev_0_s@muc.kx.test"));
    QCOMPARE(service.showTitle(), QStringLiteral("Tevan客服"));
    ChatSession groupService;
    groupService.setID(QStringLiteral("tev_4_s@muc.kx.test"));
    groupService.setUnionName(QStringLiteral("华东"));
    QCOMPARE(groupService.showTitle(), QStringLiteral("客服-华东"));
    ChatSession room;
    room.setID(QStringLiteral("tev_1_t@muc.kx.test"));
    room.setName(QStringLiteral("配件群"));
    QCOMPARE(room.showTitle(), QStringLiteral("配件群"));

    ChatSession organ;
    organ.setID(organSessionIdOf(7, 12, 30, 5));
    organ.setName(QStringLiteral("显示名"));
    organ.setNick(QStringLiteral("对方"));
    organ.setBuid(QStringLiteral("201"));
    QCOMPARE(organ.showTitle(), QStringLiteral("显示名")); // the own user is no admin
    organ.addAdmin(QStringLiteral("100"));
    // Organ 12 is the own user's organ, which makes the peer a colleague and selects the nick.
    organ.setOrganId(QStringLiteral("12"));
    QCOMPARE(organ.showTitle(), QStringLiteral("对方")); // a colleague
    // From another organ, the peer's enterprise flag decides: set, the session's name is shown;
    // cleared, the nick.
    organ.setOrganId(QStringLiteral("7"));
    // This is the context's own record of "201", shared with other cases; the flag ends up cleared
    // again below.
    KXUser *peer = context()->GetUser(QStringLiteral("201"));
    peer->setBelongingtoEnterprise(true);
    QCOMPARE(organ.showTitle(), QStringLiteral("显示名"));
    peer->setBelongingtoEnterprise(false);
    QCOMPARE(organ.showTitle(), QStringLiteral("对方"));
}

// The title of a chat whose peer the context lacks is its name at once; the
// peer is asked for on the pool, once however often the title is read, and
// the title is announced again when the peer is in.
void tst_ChatSession::titleWaitsForAnUnknownPeer()
{
    KXJsonApiFake api;
    QVERIFY2(api.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(api.errorString()));
    KXConfiger::instance()->setApiUrl(api.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // User "202" is deliberately not filed in the context, so the title has to ask the API for the
    // record.
    QJsonObject peer = KXApiTestTools::userRecord(QStringLiteral("202"), 32, 7);
    peer.insert(QStringLiteral("mode"), 1); // a person, not a company
    const QString userPath = QStringLiteral("/trv2/oum114");
    // Held, the reply does not go out until release(), which lets the test inspect the title while
    // the peer is still unknown.
    QVERIFY(api.setRoute(userPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), peer), 20));

    ChatSession organ;
    organ.setID(organSessionIdOf(7, 12, 32, 5));
    organ.setName(QStringLiteral("显示名"));
    organ.setNick(QStringLiteral("对方"));
    organ.setBuid(QStringLiteral("202"));
    // Organ 7 differs from the own organ 12, so the colleague rule does not apply and the title
    // really needs the peer's record.
    organ.setOrganId(QStringLiteral("7"));
    organ.addAdmin(QStringLiteral("100"));
    QVERIFY(context()->OnAddSession(organ));
    ChatSession *filed = ChatSession::getSession(organ.getID());
    QVERIFY(filed);
    m_events.clear();

    // The first read answers from the name without waiting and starts the request as a side
    // effect.
    QCOMPARE(filed->showTitle(), QStringLiteral("显示名"));
    QTRY_COMPARE(api.requests(userPath).size(), 1);
    // Gives a second request or an early event the chance to show up before the checks that there
    // is none.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(filed->showTitle(), QStringLiteral("显示名"));
    QVERIFY(!m_events.types().contains(KXPlatformEvent::SessionNameChanged));

    QVERIFY(api.release(userPath));
    QTRY_VERIFY(m_events.types().contains(KXPlatformEvent::SessionNameChanged));
    // The record says the peer is a person, so the title moves from the session's name to the
    // nick, and this read must not send another request.
    QCOMPARE(filed->showTitle(), QStringLiteral("对方"));
    QCOMPARE(api.requests(userPath).size(), 1);
    // The context outlives the case, so the session is taken out again.
    context()->OnDeleteSession(filed);
}

// The key is matched as a case-sensitive substring. An empty key and a missing one are separate
// rows because they reach the filter differently, yet neither matches.
void tst_ChatSession::listFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("keys");
    QTest::addColumn<bool>("match");
    QTest::newRow("contains") << QStringLiteral("East Parts Trading") << QVariant(QStringLiteral("Parts")) << true;
    QTest::newRow("case differs") << QStringLiteral("east parts trading") << QVariant(QStringLiteral("Parts")) << false;
    QTest::newRow("empty keys") << QStringLiteral("East Parts Trading") << QVariant(QString()) << false;
    QTest::newRow("no keys") << QStringLiteral("East Parts Trading") << QVariant() << false;
}

void tst_ChatSession::listFilter()
{
    QFETCH(QString, name);
    QFETCH(QVariant, keys);
    QFETCH(bool, match);
    KXSessionListManager list;
    ChatSession session;
    session.setName(name);
    QHash<QString, QVariant> filter;
    // An invalid variant stands for the "no keys" row: the entry is left out of the filter instead
    // of being added empty.
    if (keys.isValid())
        filter.insert(QStringLiteral("FilterKeys"), keys);
    // Accepting a session does not depend on the filter: it holds for every row, including those
    // that do not match.
    QVERIFY(list.acceptData(&session));
    QCOMPARE(list.matchFilter(&session, filter), match);
    QVERIFY(!list.matchFilter(nullptr, filter));
}

QTEST_GUILESS_MAIN(tst_ChatSession)
#include "tst_ChatSession.moc"
