/*
 * Clicks the links in chat room notices (agree to an applicant, apply to join, join directly) and
 * checks what becomes of the room, the notice and the user's message boxes. Two servers are
 * played: the API fake answers the HTTP requests, and the recording IM account answers member
 * changes. A test builds a LinkRoom, sets how the servers answer or hold, clicks, lets the answer
 * go, then compares the callback, the link, the members, the boxes and the notices sent. The rig
 * and the fake are shared by the test functions, so routes, request counts and sent messages are
 * put back between cases and pool work is drained.
 */
#include "business/conversation/RoomNoticeLinks.h"

#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/WriteVerdict.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "support/kx_base/LaterAnswer.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QTemporaryDir>
#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

// The fake's routes are set, held, released and counted by these paths, so they must match the
// ones the code under test asks for.
const QString kAgreePath = QStringLiteral("/trv2/rms013");
const QString kApplyPath = QStringLiteral("/trv2/rms012");
// Sender of the notice in each LinkRoom, and so the one an agreement lets in; initTestCase() makes
// this user known.
const QString kApplicant = QStringLiteral("201");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}

// A room with one notice carrying a link; the own user administers it unless
// told otherwise.
struct LinkRoom
{
    QString id;
    // The same in each room: a notice is found by room id and notice id together, so it need be
    // unique only within its room.
    QString noticeId = QStringLiteral("n1");

    LinkRoom(const QString &name, const QString &business, const QString &link, bool administered = true)
        : id(QStringLiteral("tev_1_%1@muc.kx.test").arg(name))
    {
        ChatSession room;
        room.setID(id);
        if (administered)
            room.addAdmin(QStringLiteral("100"));
        // The room goes in before its message, which names it by id.
        context()->OnAddSession(room);
        KXMessage notice;
        notice.setID(noticeId);
        notice.setType(12);
        notice.setSessionId(id);
        notice.setSenderId(kApplicant);
        notice.setSendStatus(KXMessage::Sent);
        // The business type and the link are set through this wrapper, but it is notice that is
        // handed on below. The tests rely on both being in notice by then, so these calls must
        // stay ahead of OnAddMessage() and SaveMessage().
        ChatMessage chat(notice);
        chat.setBusinessType(business);
        chat.setLinkText(link);
        context()->OnAddMessage(notice, false);
        // Saved besides being added to the context, because storedLink() reads the database and
        // not the object in memory.
        KXPlatform::instance()->getDataPersistence()->SaveMessage(notice);
    }
    // Looks the room up again, so a room already gone is no error. As a destructor it also runs
    // when a failed check returns early from a test, which keeps the room out of the next case.
    ~LinkRoom()
    {
        if (ChatSession *room = session())
            context()->OnDeleteSession(room);
    }
    // Looked up by id at each call, so no test keeps a pointer across an answer that may change
    // the room; null once the room is gone.
    ChatSession *session() const { return ChatSession::getSession(id); }
    ChatMessage *notice() const { return ChatSession::getMessage(id, noticeId); }
    // "<gone>" keeps a missing notice apart from a cleared link, which is an empty string: a test
    // expecting an empty link fails if the notice itself vanished.
    QString link() const { return notice() ? notice()->linkText() : QStringLiteral("<gone>"); }
    // The link as the database has it, for checking that a change in memory was saved too.
    QString storedLink() const
    {
        const QMap<QString, KXMessage> stored = KXPlatform::instance()->getDataPersistence()->LoadMessage(id, 0);
        return stored.contains(noticeId) ? ChatMessage(stored.value(noticeId)).linkText() : QStringLiteral("<gone>");
    }
    // False for a missing room as well as for a missing member.
    bool hasMember(const QString &member) const { return session() && session()->members().contains(member); }
};

} // namespace

// The links of a room's notices act on the server's answer: a yes clears the
// link and lets the member in, anything else leaves the link for another try.
class tst_RoomNoticeLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest runs init() and cleanup() around each data row, not just once for each function.
    void init();
    void cleanup();
    void agreeFollowsTheServer_data();
    void agreeFollowsTheServer();
    void secondAgreeWhileOutAsksOnce();
    void agreeAnswerOutlivesTheWindow();
    void agreeFollowsTheRoom_data();
    void agreeFollowsTheRoom();
    void directJoinFollowsTheImServer_data();
    void directJoinFollowsTheImServer();
    void secondRequestWhileOutAsksOnce_data();
    void secondRequestWhileOutAsksOnce();

private:
    // Declared before the rig that works in it: members are destroyed in reverse order, so the
    // directory outlives the rig.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
    KXJsonApiFake m_fake;
};

void tst_RoomNoticeLinks::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    KXChatTestRig::addUser(kApplicant, 30, QStringLiteral("7"));
    QVERIFY2(m_fake.start(QString(), false, KXJsonApiFake::Serve::Operations), qPrintable(m_fake.errorString()));
    // The address comes from the running fake, hence after its start.
    KXConfiger::instance()->setApiUrl(m_fake.url(QStringLiteral("/trv2")));
    // No pause between tries, so the rows where the server closes the connection end quickly. It
    // is a static, and so holds for the whole run.
    ApiServiceBase::RetryInterval = 0;
}

void tst_RoomNoticeLinks::init()
{
    // Drops the routes and counted requests of the case before; the tests compare request counts
    // with plain numbers such as 1.
    QVERIFY(m_fake.reset());
    m_rig.im->clearSent();
}

// A join announces itself from a pool job, which may run after the test
// function that joined has returned: it must not be counted in the next one.
void tst_RoomNoticeLinks::cleanup()
{
    QVERIFY(KXTestEnv::drainBackgroundWork());
}

void tst_RoomNoticeLinks::agreeFollowsTheServer_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("agreed");
    // Empty stands for no box at all, not for a box without text.
    QTest::addColumn<QString>("told");

    QTest::newRow("server agreed") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("200")) << true
                                   << QString();
    // The server's own message is what the user reads.
    QTest::newRow("server refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500")) << false
                                    << QStringLiteral("失败");
    // No answer ends like a refusal, with false and the link kept, but is told in a text of its
    // own.
    QTest::newRow("server closed without an answer") << KXJsonApiFake::Close << QString() << false
                                                     << WriteVerdict::noAnswerText();
    // Told over whatever window is active by then, a refusal names the room.
    QTest::newRow("server refused, named room") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                                                << false << QStringLiteral("群聊“配件群”：失败");
}

// Member changes are not held here, so the API's answer alone decides the outcome;
// agreeFollowsTheRoom() covers a room that says no.
void tst_RoomNoticeLinks::agreeFollowsTheServer()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(bool, agreed);
    QFETCH(QString, told);
    KXBoxAnswerer answerer;
    LinkRoom room(QStringLiteral("agree_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                  QStringLiteral("muc_agreejoin"), QStringLiteral("同意"));
    // The name is what puts the prefix 群聊“配件群”： before the server's 失败; the unnamed room of the
    // other refusal gets 失败 alone.
    if (QByteArray(QTest::currentDataTag()).endsWith("named room"))
        room.session()->setName(QStringLiteral("配件群"));
    QVERIFY(m_fake.setRoute(kAgreePath, behaviour, body));

    // -1 means no answer yet, 0 no, 1 yes. Shared with the callback, so an answer arriving after a
    // failed check has left the function still writes to live memory.
    auto answer = std::make_shared<int>(-1);
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), [answer](bool yes) { *answer = yes; }));
    QTRY_VERIFY_WITH_TIMEOUT(*answer >= 0, 15000);
    QCOMPARE(bool(*answer), agreed);
    QCOMPARE(room.link(), agreed ? QString() : QStringLiteral("同意"));
    QCOMPARE(room.hasMember(kApplicant), agreed);
    // The whole list is compared, so a second box fails the test as well as a wrong text.
    QTRY_COMPARE(answerer.texts, told.isEmpty() ? QStringList() : QStringList{told});
    if (agreed) {
        // Agreeing must also reach the IM room and send a notice. The row ends here because its
        // link is gone and nothing is left to try again.
        QVERIFY(m_rig.im->calls().contains(QStringLiteral("AddMembers:") + room.id));
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig.im->sent().isEmpty(), 15000);
        return;
    }
    // The link is still there: agreeing again works once the server agrees.
    QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    *answer = -1;
    // The first request has ended, so this click asks the server anew instead of sharing an answer
    // already given.
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), [answer](bool yes) { *answer = yes; }));
    QTRY_COMPARE_WITH_TIMEOUT(*answer, 1, 15000);
    QCOMPARE(room.link(), QString());
    QVERIFY(room.hasMember(kApplicant));
}

void tst_RoomNoticeLinks::secondAgreeWhileOutAsksOnce()
{
    LinkRoom room(QStringLiteral("agree_twice"), QStringLiteral("muc_agreejoin"), QStringLiteral("同意"));
    QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    QList<bool> answers;
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), [&answers](bool yes) { answers << yes; }));
    // The second click must wait until the first request has arrived, or it would not be certain
    // to fall while that request is out.
    QTRY_COMPARE(m_fake.requests(kAgreePath).size(), 1);
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), [&answers](bool yes) { answers << yes; }));
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(room.link(), QStringLiteral("同意"));
    QVERIFY(answers.isEmpty());

    QVERIFY(m_fake.release(kAgreePath));
    // Both callbacks get the one yes, though only one request was made.
    QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{true, true}), 15000);
    QCOMPARE(m_fake.requests(kAgreePath).size(), 1);
    QCOMPARE(room.link(), QString());
}

// The server agreed; the room has the last word. Until it answers the
// applicant is a member locally only, the link stays and no notice goes out;
// a room that refuses gives him back and the user is told once, and the
// room never reads that he was let in.
void tst_RoomNoticeLinks::agreeFollowsTheRoom_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("room takes him in") << true;
    QTest::newRow("room refuses") << false;
}

void tst_RoomNoticeLinks::agreeFollowsTheRoom()
{
    QFETCH(bool, taken);
    KXBoxAnswerer answerer;
    LinkRoom room(QStringLiteral("agree_room_%1").arg(int(taken)), QStringLiteral("muc_agreejoin"),
                  QStringLiteral("同意"));
    QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    // Held before the click: otherwise the room could answer before the state in between is looked
    // at.
    m_rig.im->holdMemberChanges();
    auto answer = std::make_shared<int>(-1);
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), [answer](bool yes) { *answer = yes; }));
    // One pending change shows that the server's yes has been handled and the room has been asked.
    QTRY_COMPARE_WITH_TIMEOUT(m_rig.im->pendingMemberChanges(), 1, 15000);
    QVERIFY(room.hasMember(kApplicant));
    // Notices go out from pool jobs. Draining them first gives the check for an empty sent() its
    // meaning, since a notice sent too early would be there by now.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(*answer, -1);
    QCOMPARE(room.link(), QStringLiteral("同意"));
    QVERIFY(m_rig.im->sent().isEmpty());

    m_rig.im->releaseMemberChanges(taken);
    QTRY_COMPARE(*answer, int(taken));
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(room.hasMember(kApplicant), taken);
    QCOMPARE(room.link(), taken ? QString() : QStringLiteral("同意"));
    // The link is cleared, or kept, in the database just as in memory.
    QCOMPARE(room.storedLink(), room.link());
    QCOMPARE(m_rig.im->sent().size(), taken ? 1 : 0);
    if (taken)
        QVERIFY(NoticeMessage(m_rig.im->sent().first().second).text().contains(QStringLiteral(" 同意 ")));
    QCOMPARE(answerer.texts, taken ? QStringList() : QStringList{QStringLiteral("同意加入失败！")});
    // The room's refusal does not make the client ask the server again.
    QCOMPARE(m_fake.requests(kAgreePath).size(), 1);
}

// The transcript that asked is gone when the server answers: the room and
// the notice still take the answer, and nothing is shown.
void tst_RoomNoticeLinks::agreeAnswerOutlivesTheWindow()
{
    LinkRoom room(QStringLiteral("agree_closed"), QStringLiteral("muc_agreejoin"), QStringLiteral("同意"));
    QVERIFY(m_fake.setRoute(kAgreePath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    auto window = std::make_unique<QObject>();
    auto data = std::make_shared<int>(0);
    auto shown = std::make_shared<int>(0);
    // The first callback runs whatever became of the window; the second only while the window
    // lives.
    QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(),
                                         LaterAnswer(window.get()).answer<bool>([data](bool) { ++*data; },
                                                                                [shown](bool) { ++*shown; })));
    QTRY_COMPARE(m_fake.requests(kAgreePath).size(), 1);
    // Closed after the request reached the server and before its answer, which is the moment this
    // test is about.
    window.reset();
    QVERIFY(m_fake.release(kAgreePath));
    QTRY_COMPARE_WITH_TIMEOUT(*data, 1, 15000);
    QCOMPARE(*shown, 0);
    QCOMPARE(room.link(), QString());
    QVERIFY(room.hasMember(kApplicant));
}

void tst_RoomNoticeLinks::directJoinFollowsTheImServer_data()
{
    QTest::addColumn<bool>("agreed");
    QTest::newRow("IM server let the own user in") << true;
    QTest::newRow("IM server refused") << false;
}

// The own user is neither administrator nor member of this room. The click must change nothing
// until the IM server answers: link and member list are checked once while the answer is held and
// again after it.
void tst_RoomNoticeLinks::directJoinFollowsTheImServer()
{
    QFETCH(bool, agreed);
    KXBoxAnswerer answerer;
    LinkRoom room(QStringLiteral("direct%1").arg(int(agreed)), QStringLiteral("muc_directJoin"), QStringLiteral("立即加入"),
                  false);
    m_rig.im->holdMemberChanges();
    auto answer = std::make_shared<int>(-1);
    RoomNoticeLinks::joinDirectly(room.id, room.notice(), [answer](bool joined) { *answer = joined; });
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(room.link(), QStringLiteral("立即加入"));
    QVERIFY(!room.hasMember(QStringLiteral("100")));

    m_rig.im->releaseMemberChanges(agreed);
    QTRY_VERIFY(*answer >= 0);
    QCOMPARE(bool(*answer), agreed);
    QCOMPARE(room.link(), agreed ? QString() : QStringLiteral("立即加入"));
    QCOMPARE(room.hasMember(QStringLiteral("100")), agreed);
    QTRY_COMPARE(answerer.texts, agreed ? QStringList() : QStringList{joinRefusedText()});
    if (!agreed) {
        // Gives a notice queued by mistake the chance to show before sent() is checked.
        QVERIFY(KXTestEnv::loopTurns());
        QVERIFY(m_rig.im->sent().isEmpty());
    }
}

// A second click on a link while its request is out asks nothing and sends
// no second notice; both clicks get the one answer, and a refusal is told
// once.
void tst_RoomNoticeLinks::secondRequestWhileOutAsksOnce_data()
{
    // Chooses the function that is clicked and, after "muc_", the notice's business type: "apply"
    // gives muc_apply.
    QTest::addColumn<QString>("link"); // "apply", "agree", "join"
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("unread"); // a yes whose answer does not read
    QTest::newRow("application agreed") << "apply" << true << QString() << false;
    // Sent all the same: the link goes, so that nothing invites a second.
    QTest::newRow("application agreed, its answer does not read") << "apply" << true << QString() << true;
    QTest::newRow("application refused with a reason") << "apply" << false << QStringLiteral("发送申请失败：群已满员")
                                                       << false;
    // The server sends no message here, so the box shows the client's own text; the application
    // above shows its prefix followed by the server's reason.
    QTest::newRow("agree refused") << "agree" << false << QStringLiteral("同意加入失败！") << false;
    QTest::newRow("direct join let in") << "join" << true << QString() << false;
    QTest::newRow("direct join refused") << "join" << false << joinRefusedText() << false;
}

void tst_RoomNoticeLinks::secondRequestWhileOutAsksOnce()
{
    QFETCH(QString, link);
    QFETCH(bool, agreed);
    QFETCH(QString, told);
    QFETCH(bool, unread);
    const bool join = link == QLatin1String("join");
    // A direct join is answered by the IM account, so for "join" this path is set up but neither
    // waited for nor counted.
    const QString path = link == QLatin1String("apply") ? kApplyPath : kAgreePath;
    // Only the "agree" rows make the own user administrator; in the others he is an outsider
    // asking to come in.
    LinkRoom room(QStringLiteral("twice_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')),
                  QStringLiteral("muc_") + link, QStringLiteral("点这里"), link == QLatin1String("agree"));
    // A refusal without a message of the server, but for the application's reason.
    const QString reason = link == QLatin1String("apply") ? QStringLiteral("群已满员") : QString();
    // unread is tested first: such a row also has agreed set, but its 200 carries the array [1] as
    // its result. Otherwise agreed picks a plain 200, and a refusal a 500 with the reason, which
    // is empty except for "apply".
    const QString body = unread   ? KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
                         : agreed ? KXApiTestTools::reply(QStringLiteral("200"))
                                  : QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"%1\"}").arg(reason);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, body, 20));
    if (join)
        m_rig.im->holdMemberChanges();
    // Taken before the first click, so that only joins made by the clicks count below.
    const int joins = m_rig.im->calls().count(QStringLiteral("AddMembers:") + room.id);
    KXBoxAnswerer answerer;
    QList<bool> answers;
    // One click as the user makes it; each call hands over a callback of its own that appends to
    // the same list, so two clicks must give two entries.
    const auto click = [&] {
        const auto done = [&answers](bool yes) { answers << yes; };
        if (link == QLatin1String("apply"))
            RoomNoticeLinks::applyToJoin(room.id, room.noticeId, done);
        else if (join)
            RoomNoticeLinks::joinDirectly(room.id, room.notice(), done);
        else
            QVERIFY(RoomNoticeLinks::agreeToJoin(room.session(), room.notice(), done));
    };
    click();
    // Waits at the server that holds this kind of request, so that the second click surely finds
    // the first one out.
    if (join)
        QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    else
        QTRY_COMPARE(m_fake.requests(path).size(), 1);
    click();
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(answers.isEmpty());

    if (join)
        m_rig.im->releaseMemberChanges(agreed);
    else
        QVERIFY(m_fake.release(path));
    // Each click is answered, with the same value: a refused row gives {false, false}.
    QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{agreed, agreed}), 15000);
    // A second box or notice could still be on its way; the exact counts below are only final
    // after this.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts, told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(room.link(), agreed ? QString() : QStringLiteral("点这里"));
    if (join) {
        // Two clicks, one join asked of the IM room, and one notice only if it was let in.
        QCOMPARE(m_rig.im->calls().count(QStringLiteral("AddMembers:") + room.id), joins + 1);
        QCOMPARE(m_rig.im->sent().size(), agreed ? 1 : 0);
    } else {
        QCOMPARE(m_fake.requests(path).size(), 1);
    }
}

// The Q_OBJECT class is defined in a .cpp, so moc's output has to be included here, after the
// class.
QTEST_MAIN(tst_RoomNoticeLinks)
#include "tst_RoomNoticeLinks.moc"
