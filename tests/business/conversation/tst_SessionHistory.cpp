#include "business/conversation/SessionHistory.h"

#include "business/api/records/ChatRoomDetail.h"
#include "business/api/records/MsgRecordsBody.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/KXCodecImpl.h"
#include "business/conversation/SessionDetail.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUtils.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssEvent.h"
#include "platform/services/KXOssInterface.h"
#include "tests/business/chat/KXSqliteHistoryStore.h"
#include "tests/fixtures/KXEventRecorder.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXUserPictures.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXStubBusiProcess.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

MsgRecord record(const QString &id, qint64 time, const QString &sender = QStringLiteral("200@kx.test"))
{
    MsgRecord r;
    r.timePeg = time;
    r.sengderJid = sender;
    r.roommates = QStringLiteral(",100,200");
    r.body = QStringLiteral("{\"type\":\"text\",\"sendMsgKey\":\"%1\",\"content\":{\"text\":\"t %1\"},"
                            "\"user\":{\"nick\":\"小李\"}}").arg(id);
    return r;
}

MsgRecordsBody records(const QString &prefix, int count, qint64 firstTime = 1700000000000)
{
    MsgRecordsBody body;
    for (int i = 0; i < count; ++i)
        body.msgList << record(QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')), firstTime + i * 1000);
    return body;
}

const QString kMessagesPath = QStringLiteral("/trv2/rms004");
const QString kDetailPath = QStringLiteral("/trv2/rms002");
const QString kSessionInfoPath = QStringLiteral("/trv2/sys009");
const QString kFailed = KXApiTestTools::reply(QStringLiteral("500"));

// A session-information reply naming one business group.
QString unionReply(const QString &abbr)
{
    const QJsonObject item{{QStringLiteral("abbr"), abbr}, {QStringLiteral("sessionKey"), QStringLiteral("3_17")}};
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{QStringLiteral("sessionInfoList"), QJsonArray{item}}});
}

ChatSession *groupServiceRoom(const QString &name)
{
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_4_17_%1@muc.kx.test").arg(name));
    return static_cast<ChatSession *>(context()->OnAddSession(fresh));
}

// Lets every pool task finish and the replies they queued reach this thread.
bool settle()
{
    if (!QThreadPool::globalInstance()->waitForDone(10000))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Loads the details and waits for them to be applied on this thread.
bool loadDetailAndWait(const QString &id, bool force)
{
    bool done = false;
    loadSessionDetail(id, force, [&done] { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// Keeps reading on this thread (as painting does) until done, running the
// event loop between reads: the sanitizer build sees whether a pool task
// touches what is read.
bool readUntil(const std::function<bool()> &done, const std::function<void()> &read)
{
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        read();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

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

QString detailReply(const QJsonArray &members)
{
    return KXApiTestTools::reply(QStringLiteral("200"),
                                 QJsonObject{{QStringLiteral("info"), QJsonObject{{QStringLiteral("title"), QStringLiteral("房间")}}},
                                             {QStringLiteral("list"), members}});
}

// The canned room record, as the server's record of the room roomId.
QString cannedDetail(const QString &roomId)
{
    QFile canned(KXTestEnv::fixturesDir() + QStringLiteral("/api/room_detail.json"));
    if (!canned.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(canned.readAll())
            .replace(QStringLiteral("r20231216001"), KXUtils::getRoomIdFromJid(roomId));
}

// A room-message reply of the server carrying body.
QString messagesReply(const MsgRecordsBody &body)
{
    QJsonArray list;
    for (const MsgRecord &r : body.msgList)
        list.append(QJsonObject{{QStringLiteral("timePeg"), r.timePeg},
                                {QStringLiteral("sengderJid"), r.sengderJid},
                                {QStringLiteral("roommates"), r.roommates},
                                {QStringLiteral("body"), r.body}});
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("msgList"), list}});
}

} // namespace

class tst_SessionHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeIntoContextSession();
    void mergeAgainSavesNothingNew();
    void mergeAnnouncesWhenAsked();
    void mergeIntoLooseSession();
    void malformedRecordDropped();
    void trim_data();
    void trim();
    void failedTrimKeepsStore();
    void historyFetchedOncePerRun();
    void roomDetail();
    void roomMembersAndRoles();
    void watchedChatNames_data();
    void watchedChatNames();
    void pairDetailFromId();
    void pairPeerPictureNamesItsRow_data();
    void pairPeerPictureNamesItsRow();
    void detailOfOddIds();
    void serverHistory_data();
    void serverHistory();
    void serverHistoryPage();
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
    void historyMergeWhileReading();

private:
    ChatSession *room(const QString &name);
    // The own user's chat with a peer of organisation 9 ("西方"), filed
    // complete in the context with the user database id given.
    ChatSession *pairWith(const QString &buid, int dbId, const QString &nick);

    QTemporaryDir m_dir;
    KXSqliteHistoryStore *m_store = nullptr;
    KXEventRecorder m_events;
    KXJsonApiFake m_fake;
};

void tst_SessionHistory::initTestCase()
{
    KXTestEnv::useAppDir(m_dir.path());
    KXConfiger::instance()->setImServer(QStringLiteral("kx.test"), QStringLiteral("127.0.0.1"), 5222);
    m_store = new KXSqliteHistoryStore(m_dir.filePath(QStringLiteral("history.db")));
    KXPlatform::instance()->init(new KXStubBusiProcess, m_store, new KXCodecImpl);
    KXPlatform::instance()->Register(&m_events, SLOT(onEvent(uint, KXEventMessage)));
    ISessionHistoryStore::install(m_store);
    KXLoginInfo login;
    login.setID(QStringLiteral("100"));
    context()->OnSetLoginInfo(login);
    KXUser *self = context()->GetMySelf();
    self->setExtID(5);
    self->setOrgId(QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // Until a test gives its own reply, the history and room requests fail.
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, kFailed));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

ChatSession *tst_SessionHistory::room(const QString &name)
{
    ChatSession session;
    session.setID(QStringLiteral("tev_1_%1@muc.kx.test").arg(name));
    return static_cast<ChatSession *>(context()->OnAddSession(session));
}

ChatSession *tst_SessionHistory::pairWith(const QString &buid, int dbId, const QString &nick)
{
    KXUser peer;
    peer.setID(buid);
    peer.setExtID(dbId);
    peer.setNick(nick);
    peer.setOrgId(QStringLiteral("9"));
    peer.setOrgsName(QStringLiteral("西方"));
    peer.setBelongingtoEnterprise(true);
    context()->OnAddUser(peer);
    ChatSession fresh;
    fresh.setID(organSessionIdOf(9, 12, dbId, 5));
    fresh.addUser(buid);
    fresh.addUser(QStringLiteral("100"));
    return static_cast<ChatSession *>(context()->OnAddSession(fresh));
}

void tst_SessionHistory::mergeIntoContextSession()
{
    ChatSession *session = room(QStringLiteral("merge"));
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    const QList<KXMessage *> messages = session->getSortedMessages();
    QCOMPARE(messages.size(), 5);
    QCOMPARE(messages.first()->getSenderId(), QStringLiteral("200"));
    QCOMPARE(messages.first()->getSendStatus(), KXMessage::Sent);
    QCOMPARE(messages.first()->roommates(), QStringLiteral(",100,200"));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 5);
    QCOMPARE(session->lastMsgDesc(), QStringLiteral("【新消息】小李：t m-0004"));
}

void tst_SessionHistory::mergeAgainSavesNothingNew()
{
    ChatSession *session = ChatSession::getSession(QStringLiteral("tev_1_merge@muc.kx.test"));
    const int saves = m_store->messageSaves();
    session->setLastMsgDesc(QString());
    mergeServerMessages(session, records(QStringLiteral("m"), 5), true, false);
    QCOMPARE(m_store->messageSaves(), saves);
    QCOMPARE(session->getMsgList().size(), 5);
    QVERIFY(!session->lastMsgDesc().isEmpty());
}

void tst_SessionHistory::mergeAnnouncesWhenAsked()
{
    ChatSession *session = room(QStringLiteral("notify"));
    m_events.clear();
    mergeServerMessages(session, records(QStringLiteral("n"), 2), false, true);
    QTRY_COMPARE(m_events.count(21), 1);
    QCOMPARE(m_store->storedMessageIds(session->getID()), QStringList());
}

void tst_SessionHistory::mergeIntoLooseSession()
{
    ChatSession loose;
    loose.setID(QStringLiteral("tev_1_loose@muc.kx.test"));
    mergeServerMessages(&loose, records(QStringLiteral("l"), 3), true, false);
    QCOMPARE(loose.getMsgList().size(), 3);
    QVERIFY(!ChatSession::getSession(loose.getID()));
    QCOMPARE(m_store->storedMessageIds(loose.getID()), QStringList());
    loose.clearMessages();
}

void tst_SessionHistory::malformedRecordDropped()
{
    ChatSession *session = room(QStringLiteral("malformed"));
    MsgRecordsBody body = records(QStringLiteral("x"), 2);
    body.msgList[0].body = QStringLiteral("{not json");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a JSON object")));
    mergeServerMessages(session, body, true, false);
    QCOMPARE(session->getMsgList().size(), 1);
}

void tst_SessionHistory::trim_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("85 kept as is") << 85 << 85 << false;
    QTest::newRow("95 rewritten whole") << 95 << 95 << true;
    QTest::newRow("130 bounded to 100") << 130 << 100 << true;
}

void tst_SessionHistory::trim()
{
    QFETCH(int, count);
    QFETCH(int, stored);
    QFETCH(bool, rewritten);
    ChatSession *session = room(QStringLiteral("trim%1").arg(count));
    mergeServerMessages(session, records(QStringLiteral("t%1").arg(count), count), true, false);
    QCOMPARE(trimStoredHistory(session), rewritten);
    const QStringList ids = m_store->storedMessageIds(session->getID());
    QCOMPARE(ids.size(), stored);
    QCOMPARE(ids.last(), QStringLiteral("t%1-%2").arg(count).arg(count - 1, 4, 10, QLatin1Char('0')));
    QCOMPARE(ids.first(), QStringLiteral("t%1-%2").arg(count).arg(count - stored, 4, 10, QLatin1Char('0')));
    QCOMPARE(session->getMsgList().size(), count); // memory keeps them until the next run
}

void tst_SessionHistory::failedTrimKeepsStore()
{
    ChatSession *session = room(QStringLiteral("trimfail"));
    mergeServerMessages(session, records(QStringLiteral("f"), 120), true, false);
    m_store->failNextReplaceAfter(10);
    QVERIFY(!trimStoredHistory(session));
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), 120);
}

void tst_SessionHistory::historyFetchedOncePerRun()
{
    ChatSession *session = room(QStringLiteral("once"));
    m_events.clear();
    loadServerHistoryAsync(session, 30);
    QVERIFY(session->isHistoryLoad());
    QTRY_COMPARE(m_events.count(21), 1); // announced even when the request fails
    loadServerHistoryAsync(session, 30);
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    QCoreApplication::processEvents();
    QCOMPARE(m_events.count(21), 1);
}

namespace {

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

void tst_SessionHistory::roomDetail()
{
    ChatSession *session = room(QStringLiteral("detail"));
    ChatRoomDetail detail;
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
    QCOMPARE(session->avatar().count(QLatin1Char(';')), 2);
    QCOMPARE(context()->GetUser(QStringLiteral("401"))->getNick(), QStringLiteral("nick401"));
}

void tst_SessionHistory::roomMembersAndRoles()
{
    ChatSession *session = room(QStringLiteral("roles"));
    ChatRoomDetail detail;
    detail.info.self = 1;
    detail.dutyMap = {{"400", "采购"}};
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

void tst_SessionHistory::watchedChatNames_data()
{
    QTest::addColumn<QString>("lowerOrgan");
    QTest::addColumn<QString>("higherOrgan");
    QTest::addColumn<QString>("name");
    QTest::newRow("lower outside") << QStringLiteral("9") << QStringLiteral("12") << QStringLiteral("低、高");
    QTest::newRow("higher outside") << QStringLiteral("12") << QStringLiteral("9") << QStringLiteral("高、低");
    QTest::newRow("both colleagues") << QStringLiteral("12") << QStringLiteral("12") << QStringLiteral("高、低");
}

void tst_SessionHistory::watchedChatNames()
{
    QFETCH(QString, lowerOrgan);
    QFETCH(QString, higherOrgan);
    QFETCH(QString, name);
    ChatSession session;
    nameWatchedChat(&session, QStringLiteral("低"), QStringLiteral("l.png"), lowerOrgan, QStringLiteral("高"),
                    QStringLiteral("h.png"), higherOrgan, QStringLiteral("12"));
    QCOMPARE(session.getName(), name);
    QCOMPARE(session.avatar(), name.startsWith(QStringLiteral("低")) ? QStringLiteral("l.png;h.png") : QStringLiteral("h.png;l.png"));
}

void tst_SessionHistory::pairDetailFromId()
{
    ChatSession *session = pairWith(QStringLiteral("500"), 70, QStringLiteral("对方"));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    QCOMPARE(session->getName(), QStringLiteral("对方-西方"));
    QCOMPARE(session->buid(), QStringLiteral("500"));
    QCOMPARE(session->userDBId(), QStringLiteral("70"));
    QVERIFY(session->admins().contains(QStringLiteral("500")));
    QVERIFY(session->isDetailLoad());
    QVERIFY(m_store->LoadSession().contains(session->getID()));

    session->setName(QStringLiteral("unchanged"));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    QCOMPARE(session->getName(), QStringLiteral("unchanged"));
}

void tst_SessionHistory::pairPeerPictureNamesItsRow_data()
{
    QTest::addColumn<bool>("lastRunLeftIt");
    QTest::newRow("a first start: no picture yet") << false;
    QTest::newRow("a later start: the picture the last run fetched") << true;
}

// The conversation list repaints a row when a download that names its
// session finishes. A pair's peer, resolved while the details load, has its
// picture fetched under the pair's session in every start, so the row shows
// the store's picture whether or not an earlier run left the file.
void tst_SessionHistory::pairPeerPictureNamesItsRow()
{
    QFETCH(bool, lastRunLeftIt);
    KXUserPictures pictures;
    QVERIFY(pictures.start());
    const QByteArray picture("\x89PNG the peer's own picture");
    QVERIFY(pictures.put(71, picture, lastRunLeftIt));

    ChatSession *session = pairWith(QStringLiteral("501"), 71, QStringLiteral("陈刚"));
    QSignalSpy finished(KXOssInterface::GetInstance()->eventObject(), &KXOssEvent::DownloadFinished);
    QVERIFY(loadDetailAndWait(session->getID(), true));
    const auto toldTheRow = [&finished, session] {
        return std::any_of(finished.cbegin(), finished.cend(), [session](const QList<QVariant> &call) {
            return call.at(0).value<KXFileInfo>().m_msgId == session->getID() && call.at(1).toUInt() == 200;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(toldTheRow(), 10000);
    QFile shown(KXUserPictures::fileOf(71));
    QVERIFY(shown.open(QIODevice::ReadOnly));
    QCOMPARE(shown.readAll(), picture);
}

void tst_SessionHistory::detailOfOddIds()
{
    ChatSession odd;
    odd.setID(QStringLiteral("organ_0_12_7@muc.kx.test"));
    ChatSession *session = static_cast<ChatSession *>(context()->OnAddSession(odd));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^invalid session :")));
    QVERIFY(loadDetailAndWait(session->getID(), false));
    QVERIFY(session->isDetailLoad());

    ChatSession local;
    local.setID(QStringLiteral("tev_4_-1_abc@muc.kx.test"));
    ChatSession *service = static_cast<ChatSession *>(context()->OnAddSession(local));
    QVERIFY(loadDetailAndWait(service->getID(), false));
    QCOMPARE(service->unionId(), QStringLiteral("-1"));
    QCOMPARE(service->unionName(), QStringLiteral("本地调货"));
}

void tst_SessionHistory::serverHistory_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("reply merged") << true;
    QTest::newRow("failed reply") << false;
}

// The newest messages of the room, merged and stored; the session is
// announced whether or not the request succeeded.
void tst_SessionHistory::serverHistory()
{
    QFETCH(bool, answered);
    ChatSession *session = room(QStringLiteral("server%1").arg(answered));
    mergeServerMessages(session, records(QStringLiteral("h%1old").arg(answered), 1, 1600000000000), true, false);
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                            answered ? messagesReply(records(QStringLiteral("h%1").arg(answered), 3)) : kFailed));
    QVERIFY(m_fake.reset());
    m_events.clear();

    fetchServerHistory(session->getID(), 30);

    QTRY_COMPARE(m_events.count(21), 1);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kMessagesPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("ownerBuId")).toString(), QStringLiteral("100"));
    QCOMPARE(sent.first().value(QStringLiteral("size")).toInt(), 30);
    QCOMPARE(sent.first().value(QStringLiteral("orderMode")).toString(), QStringLiteral("desc"));
    const int expected = answered ? 4 : 1;
    QCOMPARE(session->getSortedMessages().size(), expected);
    QCOMPARE(m_store->storedMessageIds(session->getID()).size(), expected);
    if (answered)
        QCOMPARE(m_store->storedMessageIds(session->getID()).last(), QStringLiteral("h1-0002"));
}

// One day of the room, oldest first, merged without storing when asked.
void tst_SessionHistory::serverHistoryPage()
{
    ChatSession *session = room(QStringLiteral("page"));
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, messagesReply(records(QStringLiteral("p"), 2))));
    QVERIFY(m_fake.reset());

    bool merged = false;
    fetchServerHistoryPage(session->getID(), QDate(2026, 1, 5), false, [session] { return session; },
                           [&merged](const WriteVerdict &) { merged = true; });
    QTRY_VERIFY(merged);

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kMessagesPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("day")).toString(), QStringLiteral("2026-01-05"));
    QCOMPARE(sent.first().value(QStringLiteral("orderMode")).toString(), QStringLiteral("asc"));
    QCOMPARE(session->getMsgList().size(), 2);
    QCOMPARE(m_store->storedMessageIds(session->getID()), QStringList());
}

void tst_SessionHistory::roomDetailFromServer_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("canned room detail") << true;
    QTest::newRow("failed reply") << false;
}

// The room's members and roles from the server's room detail; a failed
// request leaves the session as it was.
void tst_SessionHistory::roomDetailFromServer()
{
    QFETCH(bool, answered);
    ChatSession *session = room(QStringLiteral("fromserver%1").arg(answered));
    session->addUser(QStringLiteral("999"));
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, answered ? cannedDetail(session->getID()) : kFailed));
    QVERIFY(m_fake.reset());

    refreshChatRoomDetail(session->getID());
    QTRY_COMPARE(m_fake.requests(kDetailPath).size(), 1);
    QVERIFY(settle());

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kDetailPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("roomId")).toString(), session->getID());
    QCOMPARE(sent.first().value(QStringLiteral("qryGrp")).toInt(), 1);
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
void tst_SessionHistory::unionNameArrivesLater()
{
    QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("华东联盟"))));
    QVERIFY(m_fake.reset());
    ChatSession *session = groupServiceRoom(QStringLiteral("later"));
    m_events.clear();

    loadSessionDetail(session->getID(), false);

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

void tst_SessionHistory::staleUnionNameDropped_data()
{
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
void tst_SessionHistory::staleUnionNameDropped()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("旧名"))));
    ChatSession *session = groupServiceRoom(QStringLiteral("stale_") + change);
    const QString id = session->getID();
    m_events.clear();
    loadSessionDetail(id, false);
    // The first reply waits in this thread's queue until the change is made.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));

    if (change == QLatin1String("newer")) {
        QVERIFY(m_fake.setRoute(kSessionInfoPath, KXJsonApiFake::Json, unionReply(QStringLiteral("新名"))));
        loadSessionDetail(id, true);
    } else if (change == QLatin1String("regroup")) {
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
    QTRY_COMPARE(m_events.count(21), change == QLatin1String("newer") ? 1 : 0);
}

void tst_SessionHistory::sessionLeavesDuringDetailLoad_data()
{
    QTest::addColumn<QString>("pendingPath");
    QTest::newRow("room details pending") << kDetailPath;
    QTest::newRow("member lookup pending") << QStringLiteral("/trv2/oum114");
}

// A one-to-one session deleted on the window thread while a pool task loads
// its details: the task finishes without reading or saving the freed session
// (run under the sanitizer build to see a stray read).
void tst_SessionHistory::sessionLeavesDuringDetailLoad()
{
    QFETCH(QString, pendingPath);
    const QString answer = pendingPath == kDetailPath ? kFailed : KXApiTestTools::reply(QStringLiteral("404"));
    QVERIFY(m_fake.setRoute(pendingPath, KXJsonApiFake::Hang, answer, 1));
    QVERIFY(m_fake.reset());
    ChatSession fresh;
    fresh.setID(organSessionIdOf(9, 12, 71, 5));
    fresh.addUser(QStringLiteral("unknown-a"));
    fresh.addUser(QStringLiteral("unknown-b"));
    const QString id = static_cast<ChatSession *>(context()->OnAddSession(fresh))->getID();

    QThreadPool::globalInstance()->start([id] { loadSessionDetail(id, true); });
    QTRY_VERIFY(!m_fake.requests(pendingPath).isEmpty());
    context()->OnDeleteSession(ChatSession::getSession(id));
    const bool settled = settle();
    QVERIFY(m_fake.setRoute(pendingPath, KXJsonApiFake::Json, answer));
    QVERIFY(settled);

    QVERIFY(!ChatSession::getSession(id));
    QVERIFY(!m_store->LoadSession().contains(id));
}

// The detail load returns before the server answers and the window
// thread's loop keeps turning; the details land on this thread.
void tst_SessionHistory::detailLoadReturnsAtOnce()
{
    ChatSession *session = room(QStringLiteral("nowait"));
    const QString id = session->getID();
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Hang, cannedDetail(id), 2));
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    bool done = false;
    QThread *applied = nullptr;
    loadSessionDetail(id, true, [&] {
        done = true;
        applied = QThread::currentThread();
    });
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
void tst_SessionHistory::freshPairKeepsItsAdmins()
{
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json,
                            detailReply({memberJson(QStringLiteral("510"), 72, 9), memberJson(QStringLiteral("100"), 5, 12)})));
    ChatSession fresh;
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
void tst_SessionHistory::memberUpdatesWhileReading()
{
    ChatSession *session = room(QStringLiteral("readmembers"));
    const QString id = session->getID();
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, cannedDetail(id)));
    int reads = 0;
    for (int round = 0; round < 10; ++round) {
        bool done = false;
        loadSessionDetail(id, true, [&done] { done = true; });
        QVERIFY(readUntil([&done] { return done; }, [&] {
            reads += ChatSession::getSession(id)->members().size();
            reads += int(ChatSession::getSession(id)->admins().size());
        }));
    }
    QVERIFY(reads > 0);
    QCOMPARE(session->members().size(), 2);
    QVERIFY(m_fake.setRoute(kDetailPath, KXJsonApiFake::Json, kFailed));
}

// The room's history merges again and again while this thread reads the
// sorted messages, as painting does (for the sanitizer build).
void tst_SessionHistory::historyMergeWhileReading()
{
    ChatSession *session = room(QStringLiteral("readhistory"));
    const QString id = session->getID();
    m_events.clear();
    int reads = 0;
    for (int round = 0; round < 10; ++round) {
        QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json,
                                messagesReply(records(QStringLiteral("r%1").arg(round), 20, 1700000000000 + round * 100000))));
        fetchServerHistory(id, 30);
        QVERIFY(readUntil([this, round] { return m_events.count(21) == round + 1; }, [&] {
            for (KXMessage *message : ChatSession::getSession(id)->getSortedMessages())
                reads += message->getID().isEmpty() ? 0 : 1;
        }));
    }
    QVERIFY(reads > 0);
    QVERIFY(session->getSortedMessages().size() >= 100);
    QVERIFY(m_fake.setRoute(kMessagesPath, KXJsonApiFake::Json, kFailed));
}

QTEST_GUILESS_MAIN(tst_SessionHistory)
#include "tst_SessionHistory.moc"
