#include "business/conversation/SessionOperations.h"

#include "business/api/ApiService.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/MessageForwarder.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionDetail.h"
#include "business/services/BeiJingTime.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/KXUser.h"
#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}


KXMessage notice(const QString &seq, int noticeType, const QString &created, bool deleted = false)
{
    KXMessage message;
    message.setID(seq);
    message.setTime(1000);
    message.setExtendParam(QStringLiteral("msg_map"),
                           QVariantMap{{"seq", seq}, {"noticeType", noticeType}, {"createTime", created}}, kBusiness);
    if (deleted)
        message.setExtendParam(QStringLiteral("isDeleted"), 1, kBusiness);
    return message;
}

const QString kFailed = KXApiTestTools::reply(QStringLiteral("500"));

QString okReply(const QJsonObject &result)
{
    return KXApiTestTools::reply(QStringLiteral("200"), result);
}

// The answer of hasAdminInMyOrgan once this thread's loop delivered it; -1
// when none came.
int adminAnswer(const QString &id)
{
    auto answer = std::make_shared<int>(-1);
    hasAdminInMyOrgan(id, [answer](bool direct) { *answer = direct ? 1 : 0; });
    if (!QTest::qWaitFor([answer] { return *answer >= 0; }, 10000))
        return -1;
    return *answer;
}

QString serviceSessionId()
{
    auto answer = std::make_shared<std::optional<QString>>();
    getServiceSession([answer](const QString &id) { *answer = id; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        return QStringLiteral("<no answer>");
    return answer->value();
}

QJsonObject memberJson(const QString &buId, int userId, int organId)
{
    return {{QStringLiteral("buId"), buId},           {QStringLiteral("userId"), userId},
            {QStringLiteral("organId"), organId},     {QStringLiteral("nickName"), QStringLiteral("nick") + buId},
            {QStringLiteral("organAbbr"), QStringLiteral("org%1").arg(organId)},
            {QStringLiteral("isDomains"), 0},         {QStringLiteral("mode"), 0}};
}

// The staff request's notice, once done has run.
NoticeMessage askServiceStaff(const QString &sessionId, const QString &unionId)
{
    std::optional<NoticeMessage> answer;
    requestServiceStaff(sessionId, unionId, QStringLiteral("100"),
                        [&answer](const NoticeMessage &notice) { answer = notice; });
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        return NoticeMessage();
    return *answer;
}

} // namespace

class tst_SessionOperations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openUserChat_data();
    void openUserChat();
    void openUserChatUnknownUser();
    void forwardToUnknownUsersIsToldOnce();
    void openUserChatFetchesWithoutWaiting();
    void userLookUpRefusalIsToldOnce_data();
    void userLookUpRefusalIsToldOnce();
    void openWithoutImFilingFilesAtOnce();
    void showWithoutWaitPollsAndEnds();
    void adminOfOwnOrganisation();
    void adminAnswerArrivesLater_data();
    void adminAnswerArrivesLater();
    void joinAndQuit();
    void unansweredLeaveIsKeptAndSentAgain();
    void refusedJoinChangesNothing_data();
    void refusedJoinChangesNothing();
    void joinAnswerArrivesLater_data();
    void joinAnswerArrivesLater();
    void pushSessions();
    void serviceStaffOnFailedRequest();
    void serviceStaffFromServer_data();
    void serviceStaffFromServer();
    void serviceStaffRefusedByTheRoom();
    void roomDetailsNameTheirRoom_data();
    void roomDetailsNameTheirRoom();
    void serviceSessionFromServer();
    void serviceSessionSharesOneRequest();
    void pushMessagesAndSystemSession();

private:
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_SessionOperations::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    ApiServiceBase::RetryInterval = 0;
    // The server knows no user the tests do not file themselves.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/oum114"), KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

void tst_SessionOperations::init()
{
    m_rig.shell.clear();
    m_rig.im->clearSent();
    m_rig.im->fileCreatedSessions = true;
    QVERIFY(m_fake.reset());
}

void tst_SessionOperations::openUserChat_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("id");
    QTest::newRow("no group") << QString() << QStringLiteral("organ_0_12_7_30_5@muc.kx.test");
    QTest::newRow("group 0") << QStringLiteral("0") << QStringLiteral("organ_0_12_7_30_5@muc.kx.test");
    QTest::newRow("group 15") << QStringLiteral("15") << QStringLiteral("union_15_12_7_30_5@muc.kx.test");
}

void tst_SessionOperations::openUserChat()
{
    QFETCH(QString, group);
    QFETCH(QString, id);
    ChatSession *session = nullptr;
    ::openUserChat(QStringLiteral("201"), QStringLiteral("100"), group, true,
                   [&session](ChatSession *opened) { session = opened; });
    QVERIFY(session);
    QCOMPARE(session->getID(), id);
    QVERIFY(session->members().contains(QStringLiteral("201")));
    ChatSession *again = nullptr;
    ::openUserChat(QStringLiteral("100"), QStringLiteral("201"), group, false,
                   [&again](ChatSession *opened) { again = opened; });
    QCOMPARE(again, session);
    QCOMPARE(m_rig.shell.events().size(), 1);
    QCOMPARE(m_rig.shell.events().first(), qMakePair(1001u, id));
}

void tst_SessionOperations::openUserChatUnknownUser()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    KXBoxAnswerer answerer;
    bool answered = false;
    ChatSession *session = nullptr;
    ::openUserChat(QStringLiteral("999"), QStringLiteral("100"), QString(), true, [&](ChatSession *opened) {
        answered = true;
        session = opened;
    });
    QTRY_VERIFY(answered);
    QVERIFY(!session);
    QVERIFY(m_rig.shell.events().isEmpty());
    // The user asked for a chat that cannot be had, and hears so once.
    QTRY_COMPARE(answerer.texts, QStringList{userChatMissingText()});
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
}

// Copies for users the server does not know are not sent: the user hears
// of it once for the forward, and the known user gets the copy.
void tst_SessionOperations::forwardToUnknownUsersIsToldOnce()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    KXBoxAnswerer answerer;
    KXMessage original;
    original.setID(QStringLiteral("forwarded-source"));
    original.setSenderId(QStringLiteral("201"));
    original.setType(KXMessageType::Text);
    QList<ForwardTarget> targets;
    for (const char *id : {"201", "997", "998"}) {
        ForwardTarget target;
        target.buId = QString::fromLatin1(id);
        targets << target;
    }
    MessageForwarder(m_rig.im, QStringLiteral("100")).forward({original}, targets);
    QTRY_COMPARE(answerer.texts, QStringList{MessageForwarder::userMissingText()});
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(m_rig.im->sent().size(), 1);
    QCOMPARE(m_rig.im->sent().first().first, QStringLiteral("organ_0_12_7_30_5@muc.kx.test"));
    QVERIFY(m_rig.shell.events().isEmpty());
}

// A user the server refuses to look up costs a chat or a forward's copy (a
// transfer's, see tst_CMsgChatView): the action says so once, and the application's report of the
// refusal stays quiet.
void tst_SessionOperations::userLookUpRefusalIsToldOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");
    QTest::newRow("chat") << "chat" << userChatMissingText();
    QTest::newRow("forward") << "forward" << MessageForwarder::userMissingText();
}

void tst_SessionOperations::userLookUpRefusalIsToldOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, told);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    KXBoxAnswerer answerer;
    const QString unknown = QStringLiteral("996");
    if (action == QLatin1String("chat")) {
        ::openUserChat(unknown, QStringLiteral("100"), QString(), true);
    } else {
        KXMessage original;
        original.setID(QStringLiteral("forwarded-refused"));
        original.setType(KXMessageType::Text);
        ForwardTarget target;
        target.buId = unknown;
        MessageForwarder(m_rig.im, QStringLiteral("100")).forward({original}, {target});
    }
    QTRY_COMPARE(answerer.texts, QStringList{told});
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    int lookUps = 0;
    for (const QList<QVariant> &report : qAsConst(reports)) {
        const ApiResponseHeader header = report.at(0).value<ApiResponseHeader>();
        if (!header.getUrl().contains(QLatin1String("oum114")))
            continue;
        ++lookUps;
        QVERIFY2(header.isToldByAction(), qPrintable(header.getReturnCode()));
    }
    QVERIFY(lookUps >= 1);
}

// A user the context lacks is fetched without holding the window; the chat
// opens once the server answered.
void tst_SessionOperations::openUserChatFetchesWithoutWaiting()
{
    const QString path = QStringLiteral("/trv2/oum114");
    const QJsonObject user = KXApiTestTools::userRecord(QStringLiteral("288"), 48, 8);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 20));
    ChatSession *session = nullptr;
    ::openUserChat(QStringLiteral("288"), QStringLiteral("100"), QString(), true,
                   [&session](ChatSession *opened) { session = opened; });
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!session);
    QVERIFY(m_rig.shell.events().isEmpty());

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY(session);
    QCOMPARE(session->getID(), QStringLiteral("organ_0_12_8_48_5@muc.kx.test"));
    QCOMPARE(m_rig.shell.events(), (QList<QPair<unsigned, QString>>{{1001u, session->getID()}}));
    // The route answers the next test's look-ups as the server did before.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("404"))));
}

// The IM account has not made the room yet: the context holds the session
// at once, and the window's loop did not run meanwhile (nothing waited).
void tst_SessionOperations::openWithoutImFilingFilesAtOnce()
{
    m_rig.im->fileCreatedSessions = false;
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_1_late@muc.kx.test"));
    bool turned = false;
    QObject turnScope; // the timer must not outlive this function's variables
    QTimer::singleShot(0, &turnScope, [&turned] { turned = true; });
    openChatSession(&fresh, true, true);
    QVERIFY(!turned);
    QVERIFY(ChatSession::getSession(fresh.getID()));
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_SessionOperations::showWithoutWaitPollsAndEnds()
{
    ChatSession shown;
    shown.setID(QStringLiteral("tev_1_poll@muc.kx.test"));
    openChatSession(&shown, false, true);
    QTRY_COMPARE(m_rig.shell.events().size(), 1);

    m_rig.im->fileCreatedSessions = false;
    ChatSession never;
    never.setID(QStringLiteral("tev_1_never@muc.kx.test"));
    openChatSession(&never, false, true);
    // The poll has an end.
    QTRY_VERIFY(QCoreApplication::instance()->findChildren<QTimer *>(QLatin1String(kShowPollName)).isEmpty());
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_SessionOperations::adminOfOwnOrganisation()
{
    QCOMPARE(adminAnswer(QString()), 0);
    QCOMPARE(adminAnswer(QStringLiteral("tev_1_plainroom@muc.kx.test")), 0);
    QVERIFY(ChatSession::getSession(QStringLiteral("tev_1_plainroom@muc.kx.test"))->isHidden());

    ChatSession chat;
    chat.setID(organSessionIdOf(7, 12, 30, 31));
    chat.addAdmin(QStringLiteral("201"));
    context()->OnAddSession(chat);
    QCOMPARE(adminAnswer(chat.getID()), 0);
    ChatSession colleague;
    colleague.copyWithoutMessages(*ChatSession::getSession(chat.getID()));
    colleague.addAdmin(QStringLiteral("202"));
    context()->OnUpdateSession(colleague, 1);
    QCOMPARE(adminAnswer(chat.getID()), 1);
    context()->OnDeleteSession(ChatSession::getSession(chat.getID()));
}

void tst_SessionOperations::adminAnswerArrivesLater_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("answer");
    QTest::newRow("details answered late") << false << 1;
    QTest::newRow("session deleted meanwhile") << true << 0;
}

// A chat without administrators needs its details first: the call returns
// at once, the window thread's loop turns while the server waits, and the
// answer comes on this thread (no, when the session went meanwhile).
void tst_SessionOperations::adminAnswerArrivesLater()
{
    QFETCH(bool, deleted);
    QFETCH(int, answer);
    const QString detailPath = QStringLiteral("/trv2/rms002");
    const QString reply = okReply({{QStringLiteral("info"), QJsonObject()},
                                   {QStringLiteral("list"), QJsonArray{memberJson(QStringLiteral("201"), 30, 7),
                                                                       memberJson(QStringLiteral("202"), 31, 12)}}});
    ChatSession chat;
    chat.setID(organSessionIdOf(7, 12, 30, 31));
    // Only this chat's question waits; every other room keeps its canned details.
    QVERIFY(m_fake.setRouteWhen(detailPath, KXUtils::getRoomIdFromJid(chat.getID()), KXJsonApiFake::Hold, reply));
    if (ChatSession *earlier = ChatSession::getSession(chat.getID()))
        context()->OnDeleteSession(earlier);
    chat.addUser(QStringLiteral("201"));
    chat.addUser(QStringLiteral("202"));
    context()->OnAddSession(chat);

    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    auto given = std::make_shared<int>(-1);
    auto thread = std::make_shared<QThread *>(nullptr);
    hasAdminInMyOrgan(chat.getID(), [given, thread](bool direct) {
        *given = direct ? 1 : 0;
        *thread = QThread::currentThread();
    });
    QCOMPARE(*given, -1);
    QTRY_VERIFY(ticked);
    QTRY_COMPARE(m_fake.requests(detailPath).size(), 1);
    QCOMPARE(*given, -1); // the server still waits
    if (deleted)
        context()->OnDeleteSession(ChatSession::getSession(chat.getID()));
    QVERIFY(m_fake.release(detailPath));
    QTRY_VERIFY_WITH_TIMEOUT(*given >= 0, 15000);
    QCOMPARE(*given, answer);
    QCOMPARE(*thread, QThread::currentThread());
    if (ChatSession *left = ChatSession::getSession(chat.getID()))
        context()->OnDeleteSession(left);
}

void tst_SessionOperations::joinAndQuit()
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
void tst_SessionOperations::unansweredLeaveIsKeptAndSentAgain()
{
    const QString leavePath = QStringLiteral("/trv2/rms006");
    const QString detailPath = QStringLiteral("/trv2/rms002");
    ChatSession room;
    room.setID(QStringLiteral("tev_1_pendingleave@muc.kx.test"));
    room.addUser(QStringLiteral("100"));
    room.addUser(QStringLiteral("201"));
    context()->OnAddSession(room);
    const auto quits = [this, &room] { return m_rig.im->calls().count(QStringLiteral("QuitRoom:") + room.getID()); };
    const int quitsBefore = quits();
    KXBoxAnswerer answerer;
    const QString kept = QStringLiteral("tev_1_pendingleave");
    QVERIFY(m_fake.setRouteWhen(leavePath, kept, KXJsonApiFake::Close, QString()));
    m_rig.im->holdMemberChanges();
    quitChatRoom(room.getID(), true);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(answerer.texts, QStringList{WriteVerdict::noAnswerText()});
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

void tst_SessionOperations::serviceStaffOnFailedRequest()
{
    ChatSession service;
    service.setID(QStringLiteral("tev_4_15_cs@muc.kx.test"));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/cs003"), KXJsonApiFake::Json, kFailed));
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    const NoticeMessage notice = askServiceStaff(service.getID(), service.unionId());
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/cs003")).size(), 1);
    QCOMPARE(notice.text(), QStringLiteral("后台服务凌乱中，请稍候再试..."));
    // The notice tells it: the application's box does not as well.
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY(reports.first().at(0).value<ApiResponseHeader>().isToldByAction());
    QCOMPARE(notice.subtype(), int(NoticeMessage::Own));
    QVERIFY(notice.getID().startsWith(service.getID() + QLatin1Char('_')));
    QCOMPARE(notice.getSenderId(), QStringLiteral("100"));
}

void tst_SessionOperations::serviceStaffFromServer_data()
{
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("text");
    QTest::newRow("staff joins") << QStringLiteral("202") << QStringLiteral("ignored") << QString();
    QTest::newRow("no staff, the server's prompt") << QString() << QStringLiteral("请留言") << QStringLiteral("请留言");
    QTest::newRow("no staff, no prompt") << QString() << QString() << QStringLiteral("客服暂时失联，请稍候再试...");
}

// A business group's staff: asked with the session's union as group.
void tst_SessionOperations::serviceStaffFromServer()
{
    QFETCH(QString, staff);
    QFETCH(QString, prompt);
    QFETCH(QString, text);
    const QString path = QStringLiteral("/trv2/gpcs003");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            okReply({{QStringLiteral("userJId"), staff}, {QStringLiteral("prompt"), prompt}})));
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_5_%1_gcs@muc.kx.test").arg(QTest::currentDataTag()).remove(QLatin1Char(' ')));
    fresh.setUnionId(QStringLiteral("15"));
    ChatSession *service = static_cast<ChatSession *>(context()->OnAddSession(fresh));
    const int calls = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + service->getID());

    const NoticeMessage notice = askServiceStaff(service->getID(), service->unionId());

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, path);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("grpId")).toInt(), 15);
    QCOMPARE(notice.text(), text);
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + service->getID()), calls + (staff.isEmpty() ? 0 : 1));
    if (!staff.isEmpty())
        QTRY_VERIFY(ChatSession::getSession(service->getID())->members().contains(staff));
}

// The room does not take the staff member: he leaves the session again,
// stored, the user is told once, and the waiting message goes without a
// staff notice.
void tst_SessionOperations::serviceStaffRefusedByTheRoom()
{
    const QString path = QStringLiteral("/trv2/gpcs003");
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            okReply({{QStringLiteral("userJId"), QStringLiteral("202")},
                                     {QStringLiteral("prompt"), QString()}})));
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_5_refused_gcs@muc.kx.test"));
    fresh.setUnionId(QStringLiteral("15"));
    fresh.addUser(QStringLiteral("100"));
    const QString id = context()->OnAddSession(fresh)->getID();
    KXBoxAnswerer answerer;
    m_rig.im->holdMemberChanges();
    std::optional<NoticeMessage> answer;
    requestServiceStaff(id, QStringLiteral("15"), QStringLiteral("100"),
                        [&answer](const NoticeMessage &notice) { answer = notice; });
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_VERIFY(answer.has_value());
    QVERIFY(answer->text().isEmpty());
    QTRY_COMPARE(answerer.texts, QStringList{staffRefusedText()});
    QVERIFY(!ChatSession::getSession(id)->hasUser(QStringLiteral("202")));
    const KXSession stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(id);
    QVERIFY(!stored.members().contains(QStringLiteral("202")));
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
}

// A room's details apply to the room they name: a server that forgot the
// room answers with a record of another, which leaves the room as it was.
void tst_SessionOperations::roomDetailsNameTheirRoom_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("applied");
    QTest::newRow("the room's own record") << QStringLiteral("tev_1_mine") << true;
    QTest::newRow("the room's own record, by address") << QStringLiteral("tev_1_mine@muc.kx.test") << true;
    QTest::newRow("another room's record") << QStringLiteral("r20231216001") << false;
}

void tst_SessionOperations::roomDetailsNameTheirRoom()
{
    QFETCH(QString, named);
    QFETCH(bool, applied);
    const QJsonObject info{{QStringLiteral("roomId"), named}, {QStringLiteral("title"), QStringLiteral("别的群")}};
    const QJsonArray list{memberJson(QStringLiteral("100"), 5, 12)};
    // Only this room's question: the canned details of every other room stay.
    QVERIFY(m_fake.setRouteWhen(QStringLiteral("/trv2/rms002"), QStringLiteral("tev_1_mine"), KXJsonApiFake::Json,
                                okReply({{QStringLiteral("info"), info}, {QStringLiteral("list"), list}})));
    ChatSession mine;
    mine.setID(QStringLiteral("tev_1_mine@muc.kx.test"));
    mine.setType(KXSessionRoom);
    mine.setName(QStringLiteral("我的群"));
    mine.addUser(QStringLiteral("100"));
    mine.addUser(QStringLiteral("201"));
    if (KXSession *old = context()->GetSession(mine.getID()))
        context()->OnDeleteSession(old);
    context()->OnAddSession(mine);
    bool done = false;
    loadSessionDetail(mine.getID(), true, [&done] { done = true; });
    QTRY_VERIFY(done);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    ChatSession *room = ChatSession::getSession(mine.getID());
    QCOMPARE(room->getName(), applied ? QStringLiteral("别的群") : QStringLiteral("我的群"));
    QCOMPARE(room->hasUser(QStringLiteral("201")), !applied);
}

// The organisation's customer-service room: a failed request gives none and
// the next call asks again; a known room takes its members from the room's
// details.
void tst_SessionOperations::serviceSessionFromServer()
{
    const QString idPath = QStringLiteral("/trv2/cs001");
    const QString detailPath = QStringLiteral("/trv2/rms002");
    KXConfiger::instance()->setSingleGroup(QString());
    resetServiceSession();
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Json, kFailed));
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    QCOMPARE(serviceSessionId(), QString());
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    // Whoever opens the service row is told; the application's box is not.
    QTRY_COMPARE(reports.size(), 1);
    QVERIFY(reports.first().at(0).value<ApiResponseHeader>().isToldByAction());
    QCOMPARE(m_fake.requests(detailPath).size(), 0);

    QVERIFY(m_fake.reset());
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Json, okReply({{QStringLiteral("roomId"), QStringLiteral("cs-5120")}})));
    const QString service = serviceSessionId();
    const QString room = KXUtils::getRoomJid(QStringLiteral("cs-5120"), KXConfiger::instance()->getMucDomain());
    QCOMPARE(service, room);
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/cs002")).size(), 0);
    const QList<QVariantMap> detail = KXApiTestTools::sentParams(m_fake, detailPath);
    QCOMPARE(detail.size(), 1);
    QCOMPARE(detail.first().value(QStringLiteral("roomId")).toString(), room);
    QCOMPARE(detail.first().value(QStringLiteral("qryGrp")).toInt(), 1);
    // The members of the canned room detail, after the own user.
    QTRY_VERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("u20488")));
    QVERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("u10231")));
    QVERIFY(ChatSession::getSession(room)->members().contains(QStringLiteral("100")));

    QCOMPARE(serviceSessionId(), service); // kept: no second request
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    resetServiceSession();
}

// Callers while the room is being asked for share that one request; the
// window thread's loop turns meanwhile, and every caller gets the room on
// this thread.
void tst_SessionOperations::serviceSessionSharesOneRequest()
{
    const QString idPath = QStringLiteral("/trv2/cs001");
    KXConfiger::instance()->setSingleGroup(QString());
    resetServiceSession();
    QVERIFY(m_fake.setRoute(idPath, KXJsonApiFake::Hang, okReply({{QStringLiteral("roomId"), QStringLiteral("cs-6000")}}), 2));
    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    auto ids = std::make_shared<QStringList>();
    auto threads = std::make_shared<QList<QThread *>>();
    for (int caller = 0; caller < 3; ++caller) {
        getServiceSession([ids, threads](const QString &id) {
            *ids << id;
            *threads << QThread::currentThread();
        });
    }
    QVERIFY(ids->isEmpty());
    QTRY_VERIFY(ticked);
    QVERIFY(ids->isEmpty()); // the server still waits
    QTRY_COMPARE_WITH_TIMEOUT(ids->size(), 3, 15000);
    const QString room = KXUtils::getRoomJid(QStringLiteral("cs-6000"), KXConfiger::instance()->getMucDomain());
    QCOMPARE(*ids, QStringList({room, room, room}));
    QCOMPARE(*threads, QList<QThread *>({QThread::currentThread(), QThread::currentThread(), QThread::currentThread()}));
    QCOMPARE(m_fake.requests(idPath).size(), 1);
    QVERIFY(ChatSession::getSession(room));
    resetServiceSession();
}

void tst_SessionOperations::refusedJoinChangesNothing_data()
{
    QTest::addColumn<bool>("member"); // the own user is a member already
    QTest::newRow("server refused a new member") << false;
    QTest::newRow("server refused a member shown again") << true;
}

// A join the IM server refused (or did not answer in time) adds nobody,
// announces nothing, shows nothing, and the caller hears of it.
void tst_SessionOperations::refusedJoinChangesNothing()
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

void tst_SessionOperations::joinAnswerArrivesLater_data()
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
void tst_SessionOperations::joinAnswerArrivesLater()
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

void tst_SessionOperations::pushSessions()
{
    QVERIFY(!getPushSession(400, true));
    QVERIFY(!getPushSession(200, false));
    ChatSession *system = getPushSession(200, true);
    QVERIFY(system);
    QCOMPARE(system->getID(), QStringLiteral("pushSession_200"));
    QCOMPARE(int(system->busiType()), int(SessionPush));
    QCOMPARE(getPushSession(200, false), system);

    // A stream the context already holds as a plain session (as restored
    // from storage) is the one found, and no second one is made.
    KXSession restored;
    restored.setID(QStringLiteral("pushSession_500"));
    KXSession *stored = KXPlatform::instance()->getContextService()->OnAddSession(restored);
    QVERIFY(stored);
    QCOMPARE(static_cast<KXSession *>(getPushSession(500, false)), stored);
    QCOMPARE(static_cast<KXSession *>(getPushSession(500, true)), stored);
    QCOMPARE(int(getPushSession(500, true)->busiType()), int(SessionPush));
}

void tst_SessionOperations::pushMessagesAndSystemSession()
{
    context()->OnAddNotifyMessage(notice(QStringLiteral("S1"), 300, QStringLiteral("2026-01-01 10:00:00")));
    context()->OnAddNotifyMessage(notice(QStringLiteral("S2"), 300, QStringLiteral("2026-01-02 10:00:00")));
    context()->OnAddNotifyMessage(notice(QStringLiteral("S3"), 300, QStringLiteral("2026-01-03 10:00:00"), true));
    context()->OnAddNotifyMessage(notice(QStringLiteral("D1"), 100, QStringLiteral("2026-01-01 09:00:00")));

    const QList<PushMessage> system = getPushMessages(300);
    QCOMPARE(system.size(), 2);
    QCOMPARE(system.first().seq, QStringLiteral("S1"));
    QCOMPARE(system.last().seq, QStringLiteral("S2"));
    QVERIFY(system.last().sourceMessage);

    ensureSystemPushSession();
    ChatSession *session = ChatSession::getSession(QStringLiteral("pushSession_300"));
    QVERIFY(session);
    QCOMPARE(session->getLastMessage(), system.last().sourceMessage);
    // The service's time text is China time.
    QCOMPARE(session->getLastTime(), quint64(BeiJingTime::at(QDate(2026, 1, 2), QTime(10, 0)).toMSecsSinceEpoch()));
}

QTEST_MAIN(tst_SessionOperations)
#include "tst_SessionOperations.moc"
