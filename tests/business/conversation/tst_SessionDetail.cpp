/*
 * Checks how a session's members, roles, names and business group are filled in, partly by
 * applying hand-built records directly and partly by full loads against a fake JSON server.
 * Sessions and users are filed in a shared context, a load is started, and the test keeps this
 * thread's event loop turning until the result has been applied, then reads the session, the store
 * or the recorded requests. The context, store and fake server are set up once and carry over from
 * test to test. Tests that give the room-detail route a good or hanging answer therefore end with
 * it failing again.
 */
#include "business/conversation/SessionDetail.h"

#include "business/api/records/ChatRoomDetail.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXUserPictures.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/business/conversation/KXSessionHistoryTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Serves both to install the group-name reply and to read back the request that asked for it.
const QString kSessionInfoPath = QStringLiteral("/trv2/sys009");

// A session-information reply naming one business group.
QString unionReply(const QString &abbr)
{
    // The key is fixed to group 17, so this reply only fits sessions whose id names that group, as
    // groupServiceRoom() builds them. unionNameArrivesLater() checks that the request carries the
    // same key.
    const QJsonObject item{{QStringLiteral("abbr"), abbr}, {QStringLiteral("sessionKey"), QStringLiteral("3_17")}};
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{QStringLiteral("sessionInfoList"), QJsonArray{item}}});
}

// Lets every pool task finish and the replies they queued reach this thread.
bool settle()
{
    // The pool has to drain first, because a task queues its reply to this thread before it ends;
    // processing events earlier could miss one. Work that a delivered reply starts in turn is not
    // waited for, so callers expecting such follow-ups poll with QTRY.
    if (!QThreadPool::globalInstance()->waitForDone(10000))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Loads the details and waits for them to be applied on this thread.
bool loadDetailAndWait(const QString &id, bool force)
{
    // The callback runs on this thread, so a blocking wait would never see it; qWaitFor() keeps
    // processing events until the flag is set or ten seconds have passed.
    bool done = false;
    loadSessionDetail(id, force, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// Nick and organisation name are derived from the ids so that expectations can be worked out:
// member 510 of organisation 9 becomes "nick510" and "org9", which freshPairKeepsItsAdmins() reads
// back as "nick510-org9".
QJsonObject memberJson(const QString &buId, int userId, int organId)
{
    return {{QStringLiteral("buId"), buId},
            {QStringLiteral("userId"), userId},
            {QStringLiteral("organId"), organId},
            {QStringLiteral("nickName"), QStringLiteral("nick") + buId},
            {QStringLiteral("organAbbr"), QStringLiteral("org%1").arg(organId)},
            {QStringLiteral("isDomains"), 0},
            {QStringLiteral("mode"), 0}};
}

// The title is the same for any members, so a pair chat that took its name from the room title
// instead of its peer would show up in the name check.
QString detailReply(const QJsonArray &members)
{
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{QStringLiteral("info"), QJsonObject{{QStringLiteral("title"), QStringLiteral("房间")}}},
                                             {QStringLiteral("list"), members}});
}

// The canned room record, as the server's record of the room roomId.
QString cannedDetail(const QString &roomId)
{
    // A fixture that can't be opened yields an empty string, not a failed check at this point.
    QFile canned(KXTestEnv::fixturesDir() + QStringLiteral("/api/room_detail.json"));
    if (!canned.open(QIODevice::ReadOnly))
        return QString();
    // The recorded room id is swapped for that of the room under test, in the short form
    // getRoomIdFromJid() gives, so one fixture serves rooms of different names.
    return QString::fromUtf8(canned.readAll())
            .replace(QStringLiteral("r20231216001"), KXUtils::getRoomIdFromJid(roomId));
}

// Builds the parsed record directly, with the same nick and organisation pattern as memberJson(),
// for tests that skip the server. A member with isDomains 1 is expected among the admins; identity
// 1 is expected as the receiving side and 2 as the selling side.
ChatMemberInfo member(const QString &buId, int userId, int organId, int isDomains, int identity = 0)
{
    ChatMemberInfo m;
    m.buId = buId;
    m.userId = userId;
    m.organId = organId;
    m.nickName = QStringLiteral("nick") + buId;
    m.organAbbr = QStringLiteral("org%1").arg(organId);
    m.isDomains = isDomains;
    m.identity = identity;
    return m;
}

} // namespace

// A session's details: the room's members, roles and names, the pair chats
// named from their ids, the business group's name, and the detail loads on
// the pool while the window thread runs on.
class tst_SessionDetail : public QObject, private KXSessionHistoryTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roomDetail();
    void roomMembersAndRoles();
    void watchedChatNames_data();
    void watchedChatNames();
    void pairDetailFromId();
    void pairPeerPictureNamesItsRow_data();
    void pairPeerPictureNamesItsRow();
    void detailOfOddIds();
    void roomDetailFromServer_data();
    void roomDetailFromServer();
    void unionNameArrivesLater();
    void staleUnionNameDropped_data();
    void staleUnionNameDropped();
    void sessionLeavesDuringDetailLoad_data();
    void sessionLeavesDuringDetailLoad();
    void detailLoadReturnsAtOnce();
    void freshPairKeepsItsAdmins();
    void memberUpdatesWhileReading();

private:
    // A group customer-service room of group 17, filed in the context.
    static ChatSession *groupServiceRoom(const QString &name);
    // The own user's chat with a peer of organisation 9 ("西方"), filed
    // complete in the context with the user database id given.
    ChatSession *pairWith(const QString &buid, int dbId, const QString &nick);
};

void tst_SessionDetail::initTestCase()
{
    // Called once for the whole run, not per test, so sessions and users filed by one test are
    // still in the context for the next. Room names and pair ids need choosing with that in mind.
    setUp();
}

ChatSession *tst_SessionDetail::groupServiceRoom(const QString &name)
{
    ChatSession fresh;
    // The group number sits inside the id: nothing sets the union id here, yet the detail load is
    // expected to come up with "17".
    fresh.setID(QStringLiteral("tev_4_17_%1@muc.kx.test").arg(name));
    // Tests must work on the pointer the context returns, since the local session is gone when
    // this function returns.
    return static_cast<ChatSession *>(context()->OnAddSession(fresh));
}

ChatSession *tst_SessionDetail::pairWith(const QString &buid, int dbId, const QString &nick)
{
    KXUser peer;
    peer.setID(buid);
    // This id must equal the one put into the session id below, because the load has to match the
    // peer with the id's parts.
    peer.setExtID(dbId);
    peer.setNick(nick);
    peer.setOrgId(QStringLiteral("9"));
    peer.setOrgsName(QStringLiteral("西方"));
    peer.setBelongingtoEnterprise(true);
    // With the peer filed before the load, its nick and organisation are at hand: "对方" of "西方"
    // gives the chat name "对方-西方".
    context()->OnAddUser(peer);
    ChatSession fresh;
    // The peer is organisation 9 with the given database id, the own user organisation 12 with
    // database id 5, the same numbers the member records use for user 100.
    fresh.setID(organSessionIdOf(9, 12, dbId, 5));
    fresh.addUser(buid);
    fresh.addUser(QStringLiteral("100"));
    return static_cast<ChatSession *>(context()->OnAddSession(fresh));
}

void tst_SessionDetail::roomDetail()
{
    ChatSession *session = room(QStringLiteral("detail"));
    ChatRoomDetail detail;
    // Owner and admins have separate sources: the owner comes from this field, the admins from the
    // members' isDomains flag. "owner1" is not in the member list at all and is still expected as
    // owner.
    detail.info.domains = QStringLiteral("owner1");
    detail.info.title = QStringLiteral("配件群");
    detail.info.grpAbbr = QStringLiteral("华东");
    detail.info.grpId = 15;
    detail.list = {member(QStringLiteral("400"), 60, 9, 1), member(QStringLiteral("100"), 5, 12, 0),
                   member(QStringLiteral("401"), 61, 12, 0)};
    applyRoomDetail(session, detail);
    QCOMPARE(session->getOwner(), QStringLiteral("owner1"));
    QCOMPARE(session->getName(), QStringLiteral("配件群"));
    QCOMPARE(session->unionId(), QStringLiteral("15"));
    QCOMPARE(session->admins(), QList<QString>{QStringLiteral("400")});
    QCOMPARE(session->members().size(), 3);
    QCOMPARE(session->userDBId(), QStringLiteral("60"));
    // Three members are expected as three entries joined by two semicolons, although member() sets
    // no picture for any of them.
    QCOMPARE(session->avatar().count(QLatin1Char(';')), 2);
    // Applying the details also files the members as users in the context, which is where their
    // nicks are looked up.
    QCOMPARE(context()->GetUser(QStringLiteral("401"))->getNick(), QStringLiteral("nick401"));
}

void tst_SessionDetail::roomMembersAndRoles()
{
    ChatSession *session = room(QStringLiteral("roles"));
    ChatRoomDetail detail;
    detail.info.self = 1;
    // Duties are keyed by the member's buId, not by the numeric user id, and reach the session
    // unchanged.
    detail.dutyMap = {{"400", "采购"}};
    // Each member carries a different identity, so a mix-up of roles shows: 400 has 1 and fills
    // the receiving fields, 401 has 2 and becomes the seller, and the own user 100 has 3.
    detail.list = {member(QStringLiteral("400"), 60, 9, 1, 1), member(QStringLiteral("401"), 61, 12, 0, 2),
                   member(QStringLiteral("100"), 5, 12, 0, 3)};
    applyRoomMembers(session, detail);
    QCOMPARE(session->recvBuid(), QStringLiteral("400"));
    QCOMPARE(session->recvOID(), QStringLiteral("9"));
    QCOMPARE(session->recvUID(), QStringLiteral("60"));
    QCOMPARE(session->saleBuid(), QStringLiteral("401"));
    QVERIFY(session->isSalesSupport());
    QCOMPARE(session->self(), 1);
    QCOMPARE(session->dutyMap().value("400").toString(), QStringLiteral("采购"));
    QCOMPARE(session->admins(), QList<QString>{QStringLiteral("400")});
}

void tst_SessionDetail::watchedChatNames_data()
{
    QTest::addColumn<QString>("lowerOrgan");
    QTest::addColumn<QString>("higherOrgan");
    QTest::addColumn<QString>("name");
    // The own organisation is 12 throughout. A party from outside it is named first, whichever
    // side it is on; when both are colleagues the higher one leads.
    QTest::newRow("lower outside") << QStringLiteral("9") << QStringLiteral("12") << QStringLiteral("低、高");
    QTest::newRow("higher outside") << QStringLiteral("12") << QStringLiteral("9") << QStringLiteral("高、低");
    QTest::newRow("both colleagues") << QStringLiteral("12") << QStringLiteral("12") << QStringLiteral("高、低");
}

void tst_SessionDetail::watchedChatNames()
{
    QFETCH(QString, lowerOrgan);
    QFETCH(QString, higherOrgan);
    QFETCH(QString, name);
    ChatSession session;
    nameWatchedChat(&session, QStringLiteral("低"), QStringLiteral("l.png"), lowerOrgan, QStringLiteral("高"),
                    QStringLiteral("h.png"), higherOrgan, QStringLiteral("12"));
    QCOMPARE(session.getName(), name);
    // The pictures must follow the order of the names, so the expected string is derived from the
    // name: "低、高" goes with "l.png;h.png", and a name starting with "高" with the reverse.
    QCOMPARE(session.avatar(), name.startsWith(QStringLiteral("低")) ? QStringLiteral("l.png;h.png") : QStringLiteral("h.png;l.png"));
}

void tst_SessionDetail::pairDetailFromId()
{
    ChatSession *session = pairWith(QStringLiteral("500"), 70, QStringLiteral("对方"));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    QCOMPARE(session->getName(), QStringLiteral("对方-西方"));
    QCOMPARE(session->buid(), QStringLiteral("500"));
    QCOMPARE(session->userDBId(), QStringLiteral("70"));
    QVERIFY(session->admins().contains(QStringLiteral("500")));
    QVERIFY(session->isDetailLoad());
    QVERIFY(m_store->LoadSession().contains(session->getID()));

    // A marker name shows whether the second, unforced load applies anything: details already
    // loaded must be left alone, so the marker has to survive.
    session->setName(QStringLiteral("unchanged"));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    QCOMPARE(session->getName(), QStringLiteral("unchanged"));
}

void tst_SessionDetail::pairPeerPictureNamesItsRow_data()
{
    QTest::addColumn<bool>("lastRunLeftIt");
    QTest::newRow("a first start: no picture yet") << false;
    QTest::newRow("a later start: the picture the last run fetched") << true;
}

// The conversation list repaints a row when a download that names its
// session finishes. A pair's peer, resolved while the details load, has its
// picture fetched under the pair's session in every start, so the row shows
// the store's picture whether or not an earlier run left the file.
void tst_SessionDetail::pairPeerPictureNamesItsRow()
{
    QFETCH(bool, lastRunLeftIt);
    KXUserPictures pictures;
    QVERIFY(pictures.start());
    const QByteArray picture("\x89PNG the peer's own picture");
    // The number 71 ties the picture to the peer: the same id goes to pairWith() and to fileOf()
    // below. The flag decides whether the file already lies there before the load.
    QVERIFY(pictures.put(71, picture, lastRunLeftIt));

    ChatSession *session = pairWith(QStringLiteral("501"), 71, QStringLiteral("陈刚"));
    // The spy has to exist before the load starts, or a download finishing during the load would
    // go unnoticed.
    QSignalSpy finished(KXOssInterface::GetInstance()->eventObject(), &KXOssEvent::DownloadFinished);
    // Both rows use the same pair, so the load is forced; an unforced one leaves details alone
    // that are already loaded.
    QVERIFY(loadDetailAndWait(session->getID(), true));
    const auto toldTheRow = [&finished, session] {
        // Other downloads may finish too, so the signals are searched for one that names this
        // session and reports status 200, instead of trusting the first or the count.
        return std::any_of(finished.cbegin(), finished.cend(), [session](const QList<QVariant> &call) {
            return call.at(0).value<KXFileInfo>().m_msgId == session->getID() && call.at(1).toUInt() == 200;
        });
    };
    // The load's callback doesn't wait for the picture, so the signal may still be on its way at
    // this point.
    QTRY_VERIFY_WITH_TIMEOUT(toldTheRow(), 10000);
    QFile shown(KXUserPictures::fileOf(71));
    QVERIFY(shown.open(QIODevice::ReadOnly));
    QCOMPARE(shown.readAll(), picture);
}

void tst_SessionDetail::detailOfOddIds()
{
    ChatSession odd;
    odd.setID(QStringLiteral("organ_0_12_7@muc.kx.test"));
    ChatSession *session = static_cast<ChatSession *>(context()->OnAddSession(odd));
    // Must be registered before the load. It also makes the warning mandatory, as Qt Test fails a
    // test whose ignored message never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^invalid session :")));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    // An id that can't be resolved still ends in the callback and counts as loaded, so callers
    // waiting for the details are not left hanging.
    QVERIFY(session->isDetailLoad());

    ChatSession local;
    // Group -1 has a fixed local name, expected as soon as the load is done, whereas the name of
    // group 17 has to come from the server.
    local.setID(QStringLiteral("tev_4_-1_abc@muc.kx.test"));
    ChatSession *service = static_cast<ChatSession *>(context()->OnAddSession(local));
    QVERIFY(loadDetailAndWait(service->getID(), false));
    QCOMPARE(service->unionId(), QStringLiteral("-1"));
    QCOMPARE(service->unionName(), QStringLiteral("本地调货"));
}

void tst_SessionDetail::roomDetailFromServer_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("canned room detail") << true;
    QTest::newRow("failed reply") << false;
}

// The room's members and roles from the server's room detail; a failed
// request leaves the session as it was.
void tst_SessionDetail::roomDetailFromServer()
{
    QFETCH(bool, answered);
    ChatSession *session = room(QStringLiteral("fromserver%1").arg(answered));
    // Member 999 is a marker that the server's record doesn't contain: a good reply replaces the
    // member list and removes it, a failed one must leave it as the only member.
    session->addUser(QStringLiteral("999"));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, answered ? cannedDetail(session->getID()) : kFailed));
    // Drops the requests recorded so far while the route just set stays in force, so the single
    // request counted below belongs to this test.
    QVERIFY(m_fake.reset());

    refreshChatRoomDetail(session->getID());
    // Seeing the request arrive first proves that the load has started; only then does waiting for
    // the pool mean that the reply was handled.
    QTRY_COMPARE(m_fake.requests(kDetailPath).size(), 1);
    QVERIFY(settle());

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kDetailPath);
    QCOMPARE(sent.size(), 1);
    // The request names the room by its full session id, unlike the shortened room id inside the
    // canned record.
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("qryGrp")).toInt(), 1);
    // Checking that nothing changed is meaningful only because settle() has already delivered
    // whatever the failed request produced.
    if (!answered) {
        QCOMPARE(session->members(), QList<QString>{QStringLiteral("999")});
        QCOMPARE(session->recvBuid(), QString());
        return;
    }
    QTRY_COMPARE(session->recvBuid(), QStringLiteral("u10231"));
    QCOMPARE(session->members().size(), 2);
    QVERIFY(!session->members().contains(QStringLiteral("999")));
    QCOMPARE(session->recvUID(), QStringLiteral("10231"));
    QCOMPARE(session->saleBuid(), QStringLiteral("u20488"));
    QCOMPARE(session->saleOID(), QStringLiteral("6001"));
    QCOMPARE(session->self(), 1);
    QCOMPARE(session->dutyMap().value(QStringLiteral("u20488")).toString(), QStringLiteral("seller"));
    QCOMPARE(context()->GetUser(QStringLiteral("u20488"))->getNick(), QStringLiteral("小李"));
}

// The window thread only starts the group-name request: the detail load
// returns without the name, which comes later with event 21 and is saved.
void tst_SessionDetail::unionNameArrivesLater()
{
    QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("华东联盟"))));
    QVERIFY(m_fake.reset());
    ChatSession *session = groupServiceRoom(QStringLiteral("later"));
    m_events.clear();

    loadSessionDetail(session->getID(), false);

    // The group id is there at once because it is read from the session id. The name must still be
    // empty: no events were processed since the call, so no reply can have been applied.
    QCOMPARE(session->unionId(), QStringLiteral("17"));
    QCOMPARE(session->unionName(), QString());
    QTRY_VERIFY(session->isDetailLoad());
    QTRY_COMPARE(session->unionName(), QStringLiteral("华东联盟"));
    QTRY_COMPARE(m_events.count(21), 1);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kSessionInfoPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("sessionKeys")).toStringList(), QStringList{QStringLiteral("3_17")});
    const KXSession saved = m_store->LoadSession().value(session->getID());
    QCOMPARE(static_cast<const ChatSession &>(saved).unionName(), QStringLiteral("华东联盟"));
}

void tst_SessionDetail::staleUnionNameDropped_data()
{
    // Selects what happens to the session while the first reply is waiting; the second column is
    // the group name expected in the end. The "deleted" row returns before that name is compared.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    QTest::newRow("a newer lookup started") << "newer" << "新名";
    QTest::newRow("session now names another group") << "regroup" << "";
    QTest::newRow("name filled meanwhile") << "named" << "本地名";
    QTest::newRow("session gone") << "deleted" << "";
}

// A reply that comes back after the session moved on changes nothing; of
// two lookups of one session only the newer one's reply counts, even when
// the older one answers last.
void tst_SessionDetail::staleUnionNameDropped()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("旧名"))));
    ChatSession *session = groupServiceRoom(QStringLiteral("stale_") + change);
    // Copied up front because the session pointer must not be used once the context has deleted
    // the session.
    const QString id = session->getID();
    m_events.clear();
    loadSessionDetail(id, false);
    // The first reply waits in this thread's queue until the change is made.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));

    if (change == QLatin1String("newer")) {
        QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("新名"))));
        // Forced, so that a second lookup starts although the first load has run. Both replies
        // then await delivery, "旧名" and "新名", and exactly one announcement is expected, which
        // shows the older was dropped and not merely overwritten.
        loadSessionDetail(id, true);
    } else if (change == QLatin1String("regroup")) {
        // The waiting reply is for group 17, so it no longer fits the session and the name has to
        // stay empty.
        session->setUnionId(QStringLiteral("18"));
    } else if (change == QLatin1String("named")) {
        session->setUnionName(QStringLiteral("本地名"));
    } else {
        context()->OnDeleteSession(session);
    }
    QVERIFY(settle());

    ChatSession *stored = ChatSession::getSession(id);
    if (change == QLatin1String("deleted")) {
        QVERIFY(!stored);
        QCOMPARE(m_events.count(21), 0);
        return;
    }
    QTRY_COMPARE(stored->unionName(), name);
    // An expected count of 0 passes on the first try, so this check depends on settle() having
    // delivered the replies before.
    QTRY_COMPARE(m_events.count(21), change == QLatin1String("newer") ? 1 : 0);
}

void tst_SessionDetail::sessionLeavesDuringDetailLoad_data()
{
    // Names the request that is left hanging when the session is deleted, so the deletion hits the
    // load at two different waiting points.
    QTest::addColumn<QString>("pendingPath");
    QTest::newRow("room details pending") << kDetailPath;
    QTest::newRow("member lookup pending") << QStringLiteral("/trv2/oum114");
}

// A one-to-one session deleted on the window thread while a pool task loads
// its details: the task finishes without reading or saving the freed session
// (run under the sanitizer build to see a stray read).
void tst_SessionDetail::sessionLeavesDuringDetailLoad()
{
    QFETCH(QString, pendingPath);
    const QString answer = pendingPath == kDetailPath ? kFailed : KXApiTestTools::reply(QStringLiteral("404"));
    QVERIFY(m_fake.setRoute(pendingPath, KXJsonApiFake::Hang, answer, 1));
    QVERIFY(m_fake.reset());
    ChatSession fresh;
    fresh.setID(organSessionIdOf(9, 12, 71, 5));
    // Neither member is known to the context, which leaves the load with people it has to ask the
    // server about.
    fresh.addUser(QStringLiteral("unknown-a"));
    fresh.addUser(QStringLiteral("unknown-b"));
    const QString id = static_cast<ChatSession *>(context()->OnAddSession(fresh))->getID();

    // The task captures the id by value and holds no pointer to the session, which is deleted
    // while the task runs.
    QThreadPool::globalInstance()->start([id] { loadSessionDetail(id, true); });
    // Deleting only after the request has arrived places the deletion inside the load, not before
    // it.
    QTRY_VERIFY(!m_fake.requests(pendingPath).isEmpty());
    context()->OnDeleteSession(ChatSession::getSession(id));
    // The result is kept and checked later, because a failing QVERIFY returns at once and would
    // leave the hanging route in place for the tests that follow.
    const bool settled = settle();
    QVERIFY(m_fake.setRoute(pendingPath, KXJsonApiFake::Json, answer));
    QVERIFY(settled);

    QVERIFY(!ChatSession::getSession(id));
    QVERIFY(!m_store->LoadSession().contains(id));
}

// The detail load returns before the server answers and the window
// thread's loop keeps turning; the details land on this thread.
void tst_SessionDetail::detailLoadReturnsAtOnce()
{
    ChatSession *session = room(QStringLiteral("nowait"));
    const QString id = session->getID();
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Hang, cannedDetail(id), 2));
    bool ticked = false;
    // A zero timer fires only when this thread's event loop runs, so it shows that the loop turns
    // while the server is still holding its answer.
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    bool done = false;
    QThread *applied = nullptr;
    loadSessionDetail(id, true, [&] {
        done = true;
        applied = QThread::currentThread();
    });
    // Not even the callback may run inside the call; the details are applied later through the
    // event loop.
    QVERIFY(!done);
    QTRY_VERIFY(ticked);
    QVERIFY(!done); // the server still waits
    QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
    QCOMPARE(applied, QThread::currentThread());
    QCOMPARE(session->getName(), QStringLiteral("卡罗拉刹车片询价"));
    QVERIFY(session->isDetailLoad());
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
}

// A fresh one-to-one chat knows no members yet: its two parties, named by
// the room's details, are its administrators once the details are in.
void tst_SessionDetail::freshPairKeepsItsAdmins()
{
    // The two members match the session id built below: user 72 of organisation 9 and the own
    // user, 5 of organisation 12.
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json,
                            detailReply({memberJson(QStringLiteral("510"), 72, 9), memberJson(QStringLiteral("100"), 5, 12)})));
    ChatSession fresh;
    // No other test here uses peer 72, so the context holds no earlier session with members under
    // this id, as the next check requires.
    fresh.setID(organSessionIdOf(9, 12, 72, 5));
    ChatSession *session = static_cast<ChatSession *>(context()->OnAddSession(fresh));
    QVERIFY(session->members().isEmpty());

    QVERIFY(loadDetailAndWait(session->getID(), false));

    QCOMPARE(session->members().size(), 2);
    QVERIFY(session->admins().contains(QStringLiteral("510")));
    QVERIFY(session->admins().contains(QStringLiteral("100")));
    QCOMPARE(session->getName(), QStringLiteral("nick510-org9"));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
}

// Details load again and again while this thread reads the members, as the
// member panel does (for the sanitizer build).
void tst_SessionDetail::memberUpdatesWhileReading()
{
    ChatSession *session = room(QStringLiteral("readmembers"));
    const QString id = session->getID();
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, cannedDetail(id)));
    int reads = 0;
    for (int round = 0; round < 10; ++round) {
        bool done = false;
        // Forced, since the details count as loaded after the first round and an unforced load
        // would give the reads nothing to overlap with.
        loadSessionDetail(id, true, [&done] { done = true; });
        QVERIFY(readUntil([&done] { return done; }, [&] {
            // The session is looked up by id for each read, so the lookup itself also runs
            // alongside the updates.
            reads += ChatSession::getSession(id)->members().size();
            reads += int(ChatSession::getSession(id)->admins().size());
        }));
    }
    // Guards against a run that passes without having read a single member or admin.
    QVERIFY(reads > 0);
    QCOMPARE(session->members().size(), 2);
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
}

// The tests need an event loop but no windows, so a core application is enough. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_SessionDetail)
#include "tst_SessionDetail.moc"
