/*
 * Exercises the conversation operations against a fake JSON server, a fake IM account and a shell
 * whose events are recorded. The cases open chats, forward messages, ask about administrators and
 * load room details or push streams, then check what reached the context, the shell and the texts
 * shown to the user. Many answers arrive by callback once the event loop turns, so several cases
 * hold a server route, check that nothing has happened yet, release it and only then wait for the
 * result. Cases that reuse a room id delete the session filed under it, so an earlier row cannot
 * decide the outcome.
 */
#include "business/conversation/SessionOperations.h"

#include "business/api/ApiService.h"
#include "business/constants/KXBusiConstants.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/MessageForwarder.h"
#include "business/conversation/SessionDetail.h"
#include "business/services/BeiJingTime.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUtils.h"
#include "platform/facade/KXPlatform.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/conversation/KXSessionOperationsTestRig.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString kBusiness = QStringLiteral("business");

// The stream number, sequence and creation time travel in the msg_map parameter, while the
// message's own time is a fixed 1000. A session that later shows the creation time must therefore
// have taken it from the map.
KXMessage notice(const QString &seq, int noticeType, const QString &created, bool deleted = false)
{
    KXMessage message;
    message.setID(seq);
    message.setTime(1000);
    message.setExtendParam(QStringLiteral("msg_map"),
                           QVariantMap{{"seq", seq}, {"noticeType", noticeType}, {"createTime", created}}, kBusiness);
    // The flag is set only on deleted notices, so the others also cover the case where the
    // parameter is absent.
    if (deleted)
        message.setExtendParam(QStringLiteral("isDeleted"), 1, kBusiness);
    return message;
}

// The answer of hasAdminInMyOrgan once this thread's loop delivered it; -1
// when none came.
int adminAnswer(const QString &id)
{
    // Shared ownership keeps the integer alive when the wait below times out: the callback may
    // still run after this function has returned.
    auto answer = std::make_shared<int>(-1);
    hasAdminInMyOrgan(id, [answer](bool direct) { *answer = direct ? 1 : 0; });
    // A timeout yields -1, which matches neither 0 nor 1, so a lost answer fails the caller's
    // comparison instead of passing as "no".
    if (!QTest::qWaitFor([answer] { return *answer >= 0; }, 10000))
        return -1;
    return *answer;
}

} // namespace

// The conversation operations on chats with users, an organisation chat's
// administrators, room details and the push streams.
class tst_SessionOperations : public QObject, private KXSessionOperationsTestRig
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order of declaration, with init() before each test function
    // and again before each data row.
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
    void pushSessions();
    void roomDetailsNameTheirRoom_data();
    void roomDetailsNameTheirRoom();
    void pushMessagesAndSystemSession();
};

void tst_SessionOperations::initTestCase()
{
    setUp();
}

void tst_SessionOperations::init()
{
    resetCase();
}

void tst_SessionOperations::openUserChat_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("id");
    // The numbers match the member records used further down: 100 goes with 5 and 12, 201 with 30
    // and 7. The id lists 12 before 7 and 30 before 5. No group and group "0" give the same
    // organ_0 id, while "15" gives a union_15 one.
    QTest::newRow("no group") << QString() << QStringLiteral("organ_0_12_7_30_5@muc.kx.test");
    QTest::newRow("group 0") << QStringLiteral("0") << QStringLiteral("organ_0_12_7_30_5@muc.kx.test");
    QTest::newRow("group 15") << QStringLiteral("15") << QStringLiteral("union_15_12_7_30_5@muc.kx.test");
}

void tst_SessionOperations::openUserChat()
{
    QFETCH(QString, group);
    QFETCH(QString, id);
    // The leading :: on the calls selects the free function, since the slot of the same name hides
    // it here. Both users are known, so the callback has to run before the call returns; nothing
    // waits before the check.
    ChatSession *session = nullptr;
    ::openUserChat(QStringLiteral("201"), QStringLiteral("100"), group, true,
                   [&session](ChatSession *opened) { session = opened; });
    QVERIFY(session);
    QCOMPARE(session->getID(), id);
    QVERIFY(session->members().contains(QStringLiteral("201")));
    // The two users are swapped and the fourth argument is false, yet the same session object must
    // come back. The two calls together leave a single shell event.
    ChatSession *again = nullptr;
    ::openUserChat(QStringLiteral("100"), QStringLiteral("201"), group, false,
                   [&again](ChatSession *opened) { again = opened; });
    QCOMPARE(again, session);
    QCOMPARE(m_rig.shell.events().size(), 1);
    QCOMPARE(m_rig.shell.events().first(), qMakePair(1001u, id));
}

void tst_SessionOperations::openUserChatUnknownUser()
{
    // Qt Test swallows one matching message per call and fails the test if it never appears, so
    // this line also demands the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    KXBoxAnswerer answerer;
    // Null is both the starting value of session and the answer for a failed opening, so a
    // separate flag has to tell "answered with nothing" from "not answered yet".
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
    // Further loop turns give a second text the chance to arrive before the count is taken.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
}

// Copies for users the server does not know are not sent: the user hears
// of it once for the forward, and the known user gets the copy.
void tst_SessionOperations::forwardToUnknownUsersIsToldOnce()
{
    // Two expectations, because each one covers a single warning and both 997 and 998 fail their
    // look-up.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    KXBoxAnswerer answerer;
    KXMessage original;
    original.setID(QStringLiteral("forwarded-source"));
    original.setSenderId(QStringLiteral("201"));
    original.setType(KXMessageType::Text);
    QList<ForwardTarget> targets;
    // One known user among two unknown ones: three targets must end in one text for the user and
    // one sent copy, addressed to the chat of 100 and 201.
    for (const char *id : {"201", "997", "998"}) {
        ForwardTarget target;
        target.buId = QString::fromLatin1(id);
        targets << target;
    }
    MessageForwarder(m_rig.im, QStringLiteral("100")).forward({original}, targets);
    QTRY_COMPARE(answerer.texts, QStringList{MessageForwarder::userMissingText()});
    // The exact counts below mean something only after the background work has ended; a late
    // second text or copy would otherwise go unseen.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(m_rig.im->sent().size(), 1);
    QCOMPARE(m_rig.im->sent().first().first, QStringLiteral("organ_0_12_7_30_5@muc.kx.test"));
    // Forwarding sends into the chat without showing it, so the shell gets no event.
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
    // The spy stores signal arguments as QVariant and can do so only for a registered type, so
    // this has to come before the spy is made.
    qRegisterMetaType<ApiResponseHeader>("ApiResponseHeader");
    // The spy has to exist before the action starts, or the report of the refused look-up would be
    // missed.
    QSignalSpy reports(ApiService::instance(), &ApiService::setReturnMessage);
    KXBoxAnswerer answerer;
    const QString unknown = QStringLiteral("996");
    // The chat is opened without a callback, so the failure shows only in the text and in the
    // spied reports.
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
    // Reports of other requests may be among those spied, so only those whose URL holds oum114 are
    // judged. The count keeps the loop from passing without having checked a single look-up.
    int lookUps = 0;
    for (const QList<QVariant> &report : qAsConst(reports)) {
        const ApiResponseHeader header = report.at(0).value<ApiResponseHeader>();
        if (!header.getUrl().contains(QLatin1String("oum114")))
            continue;
        ++lookUps;
        // The mark on the header is what keeps the general report quiet, because the action has
        // already spoken to the user. The return code is printed when it is absent.
        QVERIFY2(header.isToldByAction(), qPrintable(header.getReturnCode()));
    }
    QVERIFY(lookUps >= 1);
}

// A user the context lacks is fetched without holding the window; the chat
// opens once the server answered.
void tst_SessionOperations::openUserChatFetchesWithoutWaiting()
{
    const QString path = QStringLiteral("/trv2/oum114");
    // The new user brings 48 and 8, so the expected id is organ_0_12_8_48_5: 12 and 5 come from
    // user 100 as in the earlier chats, 8 and 48 from this record.
    const QJsonObject user = KXApiTestTools::userRecord(QStringLiteral("288"), 48, 8);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 20));
    ChatSession *session = nullptr;
    ::openUserChat(QStringLiteral("288"), QStringLiteral("100"), QString(), true,
                   [&session](ChatSession *opened) { session = opened; });
    // The request has to reach the server first. Without this wait, the checks for "no session
    // yet" could pass merely because nothing had been asked.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(!session);
    QVERIFY(m_rig.shell.events().isEmpty());

    QVERIFY(m_fake.release(path));
    QTRY_VERIFY(session);
    QCOMPARE(session->getID(), QStringLiteral("organ_0_12_8_48_5@muc.kx.test"));
    // Comparing the whole list shows both that the chat was announced and that this happened once.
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
    // A zero timer fires as soon as any event loop runs. If openChatSession() waited in a nested
    // loop, turned would be true by the time it returns.
    bool turned = false;
    QObject turnScope; // the timer must not outlive this function's variables
    QTimer::singleShot(0, &turnScope, [&turned] { turned = true; });
    openChatSession(&fresh, true, true);
    QVERIFY(!turned);
    QVERIFY(ChatSession::getSession(fresh.getID()));
    QCOMPARE(m_rig.shell.events().size(), 1);
}

// With the second argument false the shell event may come later, by way of a polling timer. The
// first room gets its event; the second is never filed by the IM account, so its poll has to give
// up and remove its timer within the five seconds QTRY_VERIFY allows.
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
    // Still the single event of the first room: giving up must not show the second.
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_SessionOperations::adminOfOwnOrganisation()
{
    // An empty id has no chat behind it and is answered with no.
    QCOMPARE(adminAnswer(QString()), 0);
    QCOMPARE(adminAnswer(QStringLiteral("tev_1_plainroom@muc.kx.test")), 0);
    // After the question the context holds the room as a hidden session.
    QVERIFY(ChatSession::getSession(QStringLiteral("tev_1_plainroom@muc.kx.test"))->isHidden());

    ChatSession chat;
    // In the member records of this test 201 goes with 7 and 202 with 12, the number user 100 has
    // too. With 201 as the only administrator the answer is 0; once 202 joins it is 1.
    chat.setID(organSessionIdOf(7, 12, 30, 31));
    chat.addAdmin(QStringLiteral("201"));
    context()->OnAddSession(chat);
    QCOMPARE(adminAnswer(chat.getID()), 0);
    ChatSession colleague;
    // The second administrator is added to a copy, which then reaches the context through
    // OnUpdateSession(), so the stored session changes by the context's own route.
    colleague.copyWithoutMessages(*ChatSession::getSession(chat.getID()));
    colleague.addAdmin(QStringLiteral("202"));
    context()->OnUpdateSession(colleague, 1);
    QCOMPARE(adminAnswer(chat.getID()), 1);
    // adminAnswerArrivesLater() uses this id again and needs a chat without administrators.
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
    // The info object names no room, yet the member list still has to count: 202 with 12 produces
    // the yes of the first row.
    const QString reply = okReply({{QStringLiteral("info"), QJsonObject()},
                                   {QStringLiteral("list"), QJsonArray{memberJson(QStringLiteral("201"), 30, 7),
                                                                       memberJson(QStringLiteral("202"), 31, 12)}}});
    ChatSession chat;
    chat.setID(organSessionIdOf(7, 12, 30, 31));
    // Only this chat's question waits; every other room keeps its canned details.
    QVERIFY(m_fake.setRouteWhen(detailPath, KXUtils::getRoomIdFromJid(chat.getID()), KXJsonApiFake::Hold, reply));
    // A session left under this id with administrators could be answered without asking the
    // server, and the held request would never come.
    if (ChatSession *earlier = ChatSession::getSession(chat.getID()))
        context()->OnDeleteSession(earlier);
    chat.addUser(QStringLiteral("201"));
    chat.addUser(QStringLiteral("202"));
    context()->OnAddSession(chat);

    bool ticked = false;
    QTimer::singleShot(0, this, [&ticked] { ticked = true; });
    // Both results are shared with the callback because a failed check leaves this function while
    // the request may still be open.
    auto given = std::make_shared<int>(-1);
    auto thread = std::make_shared<QThread *>(nullptr);
    hasAdminInMyOrgan(chat.getID(), [given, thread](bool direct) {
        *given = direct ? 1 : 0;
        *thread = QThread::currentThread();
    });
    // Checked before the loop runs, so an answer given inside the call would be caught.
    QCOMPARE(*given, -1);
    QTRY_VERIFY(ticked);
    QTRY_COMPARE(m_fake.requests(detailPath).size(), 1);
    QCOMPARE(*given, -1); // the server still waits
    // The deletion falls between request and reply, so the late details find no session and the
    // answer has to be 0, not silence.
    if (deleted)
        context()->OnDeleteSession(ChatSession::getSession(chat.getID()));
    QVERIFY(m_fake.release(detailPath));
    QTRY_VERIFY_WITH_TIMEOUT(*given >= 0, 15000);
    QCOMPARE(*given, answer);
    // The callback has to arrive on the thread that asked, whichever thread handled the reply.
    QCOMPARE(*thread, QThread::currentThread());
    if (ChatSession *left = ChatSession::getSession(chat.getID()))
        context()->OnDeleteSession(left);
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

// The reply's title and its member list, which holds only 100, both differ from the stored room.
// When applied, the name changes and 201 drops out; when refused, the old name and 201 both stay.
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
    // All rows use the same room id, so the session a previous row renamed has to go first.
    if (KXSession *old = context()->GetSession(mine.getID()))
        context()->OnDeleteSession(old);
    context()->OnAddSession(mine);
    bool done = false;
    // The callback must run in the refused case as well, or a caller waiting for the details would
    // hang.
    loadSessionDetail(mine.getID(), true, [&done] { done = true; });
    QTRY_VERIFY(done);
    QCOMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    ChatSession *room = ChatSession::getSession(mine.getID());
    QCOMPARE(room->getName(), applied ? QStringLiteral("别的群") : QStringLiteral("我的群"));
    QCOMPARE(room->hasUser(QStringLiteral("201")), !applied);
}

void tst_SessionOperations::pushSessions()
{
    // No session comes back for 400 even when creation is asked for. For 200 the second argument
    // decides: false only looks, true creates, and a later look finds the created one.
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
    // Four notices, of which two qualify for stream 300: S3 is deleted and D1 belongs to stream
    // 100. The result runs from oldest to newest, S1 then S2.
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
    // Equal pointers: the list entry refers to the stored message itself. It is S2, since the
    // newer S3 is deleted.
    QCOMPARE(session->getLastMessage(), system.last().sourceMessage);
    // The service's time text is China time.
    QCOMPARE(session->getLastTime(), quint64(BeiJingTime::at(QDate(2026, 1, 2), QTime(10, 0)).toMSecsSinceEpoch()));
}

// The class with Q_OBJECT sits in a source file, so moc's output has to be included below it or
// the test would not link.
QTEST_MAIN(tst_SessionOperations)
#include "tst_SessionOperations.moc"
