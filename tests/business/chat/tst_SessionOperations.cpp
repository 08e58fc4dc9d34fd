/*
 * Exercises the functions that open, show, join and quit chats, look for admins and build push
 * sessions, on a platform started by the test rig. Results are read from three places: the
 * sessions in the context, the events recorded by the shell and the messages and calls recorded by
 * the IM fake. The recorded events and messages are cleared before each case, but sessions stay in
 * the context, so the cases use different session ids.
 */
#include "business/chat/SessionOperations.h"

#include "business/chat/ChatSession.h"
#include "business/chat/ChatSessionIds.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "platform/core/KXUser.h"
#include "tests/business/KXChatTestRig.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kBusiness = QStringLiteral("business");

IContextService *context()
{
    return KXPlatform::instance()->getContextService();
}


// The same seq serves as message id and as map entry. The message time is 1000 for every notice,
// so any order or time a case finds by date must come from createTime.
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
    void openWithoutImFilingFilesAfterWait();
    void showWithoutWaitPollsAndEnds();
    void adminOfOwnOrganisation();
    void joinAndQuit();
    void pushSessions();
    void serviceStaffOnFailedRequest();
    void pushMessagesAndSystemSession();

private:
    // Declared before the rig, so it is destroyed after it: the directory outlives whatever the
    // rig keeps there.
    QTemporaryDir m_dir;
    KXChatTestRig m_rig;
};

void tst_SessionOperations::initTestCase()
{
    QVERIFY(m_rig.start(m_dir.path()));
    // The two users differ in organisation: 201 belongs to 7, 202 to 12. adminOfOwnOrganisation
    // depends on 12 being the own user's organisation.
    KXChatTestRig::addUser(QStringLiteral("201"), 30, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("202"), 31, QStringLiteral("12"));
}

void tst_SessionOperations::init()
{
    m_rig.shell.clear();
    m_rig.im->clearSent();
    // Two cases switch this off and leave it so; without the reset, later cases would run with an
    // IM that files no sessions.
    m_rig.im->fileCreatedSessions = true;
}

// Group "0" counts as no group and gives the same id. In organ_0_12_7_30_5 the 7 and the 30 come
// from user 201, which leaves 12 and 5 for user 100; a real group changes only the start, to
// union_15.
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
    // The leading :: is needed, as the slot of the same name hides the function under test.
    ChatSession *session = ::openUserChat(QStringLiteral("201"), QStringLiteral("100"), group, true);
    QVERIFY(session);
    QCOMPARE(session->getID(), id);
    QVERIFY(session->members().contains(QStringLiteral("201")));
    // With the users swapped the same session comes back, so the id doesn't depend on who opens
    // the chat. The last argument is false here, which is why only one event is counted below.
    QCOMPARE(::openUserChat(QStringLiteral("100"), QStringLiteral("201"), group, false), session);
    QCOMPARE(m_rig.shell.events().size(), 1);
    QCOMPARE(m_rig.shell.events().first(), qMakePair(1001u, id));
}

void tst_SessionOperations::openUserChatUnknownUser()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("获取用户信息失败")));
    QVERIFY(!::openUserChat(QStringLiteral("999"), QStringLiteral("100"), QString(), true));
    QVERIFY(m_rig.shell.events().isEmpty());
}

// The IM doesn't file the new session, so openChatSession has to do it itself once its wait is
// over. Both checks are made without a further wait: the session is filed and shown by the time
// the call returns.
void tst_SessionOperations::openWithoutImFilingFilesAfterWait()
{
    m_rig.im->fileCreatedSessions = false;
    ChatSession fresh;
    fresh.setID(QStringLiteral("tev_1_late@muc.kx.test"));
    openChatSession(&fresh, true, true);
    QVERIFY(ChatSession::getSession(fresh.getID()));
    QCOMPARE(m_rig.shell.events().size(), 1);
}

// Without waiting, the call returns first and the session is shown once a poll finds it in the
// context. The second half gives the poll a session that is not filed, so it must give up without
// showing anything.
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
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000)); // the poll has an end
    // Still the one event from the first half.
    QCOMPARE(m_rig.shell.events().size(), 1);
}

void tst_SessionOperations::adminOfOwnOrganisation()
{
    QVERIFY(!hasAdminInMyOrgan(QString()));
    QVERIFY(!hasAdminInMyOrgan(QStringLiteral("tev_1_plainroom@muc.kx.test")));
    // The question alone leaves a hidden session for the unknown room in the context.
    QVERIFY(ChatSession::getSession(QStringLiteral("tev_1_plainroom@muc.kx.test"))->isHidden());

    ChatSession chat;
    chat.setID(organSessionIdOf(7, 12, 30, 31));
    chat.addAdmin(QStringLiteral("201"));
    context()->OnAddSession(chat);
    // The chat is between organisations 7 and 12, and its only admin so far, 201, is from the
    // other side. Adding 202, from the own organisation 12, turns the answer to true.
    QVERIFY(!hasAdminInMyOrgan(chat.getID()));
    ChatSession colleague;
    // The change is made on a copy and handed to the context as an update, not written into the
    // session the context holds.
    colleague.copyWithoutMessages(*ChatSession::getSession(chat.getID()));
    colleague.addAdmin(QStringLiteral("202"));
    context()->OnUpdateSession(colleague, 1);
    QVERIFY(hasAdminInMyOrgan(chat.getID()));
}

void tst_SessionOperations::joinAndQuit()
{
    QVERIFY(!joinChatRoom(QStringLiteral("tev_1_nosuch@muc.kx.test"), true));

    ChatSession room;
    room.setID(QStringLiteral("tev_1_join@muc.kx.test"));
    context()->OnAddSession(room);
    QVERIFY(joinChatRoom(room.getID(), true));
    // Joining sends one message to the room, and the room is shown as well; both may come after
    // the call has returned, hence the waits.
    QTRY_COMPARE(m_rig.im->sent().size(), 1);
    const KXMessage joined = m_rig.im->sent().first().second;
    QCOMPARE(joined.getType(), 12u);
    QCOMPARE(joined.getExtendParam(QStringLiteral("text"), QStringLiteral("business_content")).toString(),
             QStringLiteral("阿明-东方 加入聊天"));
    QTRY_COMPARE(m_rig.shell.events().size(), 1);

    // Already a member: only shown again.
    QVERIFY(joinChatRoom(room.getID(), true));
    QCOMPARE(m_rig.shell.events().size(), 2);
    QCOMPARE(m_rig.im->sent().size(), 1);

    quitChatRoom(room.getID(), true);
    // The second message tells the room who left: its linkNo is the own user's id.
    QCOMPARE(m_rig.im->sent().size(), 2);
    const KXMessage left = m_rig.im->sent().last().second;
    QCOMPARE(left.getExtendParam(QStringLiteral("linkNo"), QStringLiteral("business_content")).toString(), QStringLiteral("100"));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("QuitRoom:") + room.getID()));
}

// The case prepares no server answer. A failed request still yields a complete notice: own
// subtype, the own user as sender and an id that starts with the session's id and an underscore.
void tst_SessionOperations::serviceStaffOnFailedRequest()
{
    ChatSession service;
    service.setID(QStringLiteral("tev_4_15_cs@muc.kx.test"));
    const NoticeMessage notice = requestServiceStaff(&service);
    QCOMPARE(notice.text(), QStringLiteral("后台服务凌乱中，请稍候再试..."));
    QCOMPARE(notice.subtype(), int(NoticeMessage::Own));
    QVERIFY(notice.getID().startsWith(service.getID() + QLatin1Char('_')));
    QCOMPARE(notice.getSenderId(), QStringLiteral("100"));
}

void tst_SessionOperations::pushSessions()
{
    // Type 400 gets no session even when creation is asked for. Type 200 has none until the call
    // with true creates it; after that, a call with false finds the same object, so the order of
    // these calls matters.
    QVERIFY(!getPushSession(400, true));
    QVERIFY(!getPushSession(200, false));
    ChatSession *system = getPushSession(200, true);
    QVERIFY(system);
    QCOMPARE(system->getID(), QStringLiteral("pushSession_200"));
    QCOMPARE(int(system->busiType()), int(SessionPush));
    QCOMPARE(getPushSession(200, false), system);
}

void tst_SessionOperations::pushMessagesAndSystemSession()
{
    context()->OnAddNotifyMessage(notice(QStringLiteral("S1"), 300, QStringLiteral("2026-01-01 10:00:00")));
    context()->OnAddNotifyMessage(notice(QStringLiteral("S2"), 300, QStringLiteral("2026-01-02 10:00:00")));
    context()->OnAddNotifyMessage(notice(QStringLiteral("S3"), 300, QStringLiteral("2026-01-03 10:00:00"), true));
    context()->OnAddNotifyMessage(notice(QStringLiteral("D1"), 100, QStringLiteral("2026-01-01 09:00:00")));

    // Of the four notices two remain: S3 is marked deleted and D1 is of type 100. The rest come
    // oldest first by createTime.
    const QList<PushMessage> system = getPushMessages(300);
    QCOMPARE(system.size(), 2);
    QCOMPARE(system.first().seq, QStringLiteral("S1"));
    QCOMPARE(system.last().seq, QStringLiteral("S2"));
    QVERIFY(system.last().sourceMessage);

    ensureSystemPushSession();
    ChatSession *session = ChatSession::getSession(QStringLiteral("pushSession_300"));
    QVERIFY(session);
    // The session points at the very message behind the newest listed notice, S2, not at the
    // deleted S3. Its time is taken from createTime, since the message's own time is 1000.
    QCOMPARE(session->getLastMessage(), system.last().sourceMessage);
    QCOMPARE(session->getLastTime(), quint64(QDateTime::fromString(QStringLiteral("2026-01-02 10:00:00"),
                                                                   QStringLiteral("yyyy-MM-dd hh:mm:ss")).toMSecsSinceEpoch()));
}

QTEST_GUILESS_MAIN(tst_SessionOperations)
#include "tst_SessionOperations.moc"
