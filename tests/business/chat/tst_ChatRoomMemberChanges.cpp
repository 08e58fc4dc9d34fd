/*
 * Runs the write actions of the chat room panel (inviting, removing and leaving) against fake
 * servers and checks what the user, the session, the stored session and the other members get to
 * see. A case makes a room, points a panel at it, clicks a button and waits until the request is
 * out. It then lets the held answer go and compares the outcome. The HTTP fake and the IM fake are
 * held separately, so a case can look at the state between the click and the answer. The selection
 * dialog and the message boxes are modal, so whatever answers them has to be in place before the
 * click.
 */
#include "business/chat/ChatRoomWidget.h"

#include "business/chat/CChatViewBase.h"
#include "business/chat/ChatRoomItemWidget.h"
#include "business/chat/ChatRoomOrganItemWidget.h"
#include "business/chat/SelectUsersDlg.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/NoticeMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/services/WriteVerdict.h"
#include "business/widgets/QIconPushButton.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/core/IDataPersitenceService.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/core/KXUser.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/chat/KXChatRoomPanelTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/support/browser/KXRecordingBrowserRuntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// QObject has to be the first base because moc requires it; the rig is a private base that
// supplies the fakes, the room builders and the readers of the panel. Qt Test runs the private
// slots as tests and takes the rows of a test from the slot of the same name ending in _data.
// answerSelection is not a slot, so it is not run as a test.
class tst_ChatRoomMemberChanges : public QObject, private KXChatRoomPanelTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void invite();
    void inviteOnlyMembers();
    void inviteAnswers_data();
    void inviteAnswers();
    void refusalOverAnotherRoomNamesTheRoom_data();
    void refusalOverAnotherRoomNamesTheRoom();
    void keptLeaveNamesTheRoomOnceMovedOn_data();
    void keptLeaveNamesTheRoomOnceMovedOn();
    void writeActionsAnswerOnce_data();
    void writeActionsAnswerOnce();
    void remove_data();
    void remove();
    void leave();

private:
    // Answers the member selection dialog, once it runs, with these users.
    void answerSelection(const QStringList &users);
};

void tst_ChatRoomMemberChanges::initTestCase()
{
    setUp();
}

// Qt Test calls this before each test function and again before each data row, so a row starts
// from the reset state and not from what the row before it left behind.
void tst_ChatRoomMemberChanges::init()
{
    resetCase();
}

void tst_ChatRoomMemberChanges::cleanupTestCase()
{
    finishCase();
}

// Only arms a poll and returns at once, so it has to be called before the click that opens the
// dialog. The poll then fires inside the dialog's own event loop and sends the page's message as
// if the user had confirmed the selection. For {"201"} the text is
// {"params":{"users":[{"buId":"201","grpId":0}]},"type":"onGetSelectedUsers"}.
void tst_ChatRoomMemberChanges::answerSelection(const QStringList &users)
{
    QVariantList entries;
    for (const QString &id : users)
        entries << QVariantMap{{"grpId", 0}, {"buId", id}};
    const QVariantMap command{{"type", "onGetSelectedUsers"}, {"params", QVariantMap{{"users", entries}}}};
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(command).toJson(QJsonDocument::Compact));
    auto *timer = new QTimer(this);
    timer->setInterval(5);
    connect(timer, &QTimer::timeout, this, [this, timer, text] {
        auto *dialog = qobject_cast<SelectUsersDlg *>(QApplication::activeModalWidget());
        KXRecordingBrowserView *view = m_runtime->lastView();
        // The dialog can be the active modal widget before its browser view exists or has loaded
        // anything. Until all of that holds the timer just tries again 5 ms later.
        if (!dialog || !view || !view->isCreated() || view->loads().isEmpty())
            return;
        // The timer is stopped before the message goes out, so a tick that fires while the message
        // is being handled cannot send the selection a second time. deleteLater only schedules the
        // deletion, which keeps the timer and this lambda's captures alive until the call is over.
        timer->deleteLater();
        timer->stop();
        view->sendMessage(text);
    });
    timer->start();
}

// Follows one invitation through both of its waits. Of the four chosen users 202 is a member
// already and 299 is answered with 404, so 201 and 204 are left: the members grow from two to
// four, and the notice names just these two.
void tst_ChatRoomMemberChanges::invite()
{
    makeRoom(kRoom, {"100", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    answerSelection({"201", "204", "202", "299"});
    // The server holds its answer to the look-up of the unknown 299, and
    // then the IM server its answer: the window runs on meanwhile, and the
    // members, the list and the invitation follow the answers.
    const QString userPath = QStringLiteral("/trv2/oum114");
    QVERIFY(m_fake.setRoute(userPath, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("404")), 20));
    m_rig.im->holdMemberChanges();
    panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();

    ChatSession *room = ChatSession::getSession(kRoom);
    QTRY_VERIFY(!m_fake.requests(userPath).isEmpty());
    QVERIFY(KXTestEnv::loopTurns());
    // While the look-up of 299 is still out nobody is added, not even 201 and 204. The selection
    // is applied as a whole once the look-up has ended.
    QCOMPARE(room->members(), (QList<QString>{"100", "202"}));

    QVERIFY(m_fake.release(userPath));
    // The new members join the session, behind the old ones, before the IM server has agreed. The
    // notice is still missing at this point; it waits for the IM answer released below.
    QTRY_COMPARE(room->members(), (QList<QString>{"100", "202", "201", "204"}));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("ModifyMembers:") + kRoom));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(sentNotices(*m_rig.im).isEmpty());

    m_rig.im->releaseMemberChanges();
    QTRY_COMPARE(sentNotices(*m_rig.im).size(), 1);
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(4)"));
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().businessType(), QStringLiteral("muc_addmember"));
    QCOMPARE(notices.first().text(), QStringLiteral("阿明-东方 邀请 nick201-org7、nick204 加入群聊"));
    QCOMPARE(notices.first().getSenderId(), QStringLiteral("100"));
    QCOMPARE(notices.first().getType(), 12u);
    // The notice's id starts with the room's id and an underscore. Its link number stays empty,
    // unlike that of a removal notice, which carries the member concerned.
    QVERIFY(notices.first().getID().startsWith(kRoom + '_'));
    QVERIFY(notices.first().linkNo().isEmpty());
}

// Choosing someone who is in the room already adds nobody, so no message may go out. The member
// list is pushed to the IM server nevertheless, exactly once.
void tst_ChatRoomMemberChanges::inviteOnlyMembers()
{
    makeRoom(kRoom, {"100", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    // Making the room and showing it may have pushed the list before, so the pushes are counted
    // from here and the check below asks for one more, not for a fixed number.
    const int pushes = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom);
    answerSelection({"202"});
    panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    // The room on the server is brought up to date all the same.
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom), pushes + 1);
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The invited users stay in the session and are announced only when the
// room took them in, whatever became of the panel; the add button is off
// while the change is out. One the room refused is taken out again and told
// by name; it keeps nobody else out.
void tst_ChatRoomMemberChanges::inviteAnswers_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("told");
    const QStringList one{"201"};
    const QStringList two{"201", "204"};
    QTest::newRow("agreed") << one << true << QStringList() << false << QString();
    QTest::newRow("server refused or time-out") << one << false << QStringList() << false << "添加聊天成员失败";
    QTest::newRow("window closed before the answer") << one << true << QStringList() << true << QString();
    QTest::newRow("window closed, server refused") << one << false << QStringList() << true << "添加聊天成员失败";
    QTest::newRow("one of two refused") << two << true << QStringList{"204"} << false << "添加聊天成员失败：nick204";
    QTest::newRow("window closed, one of two refused")
            << two << true << QStringList{"201"} << true << "添加聊天成员失败：nick201-org7";
}

// Holds the IM answer, optionally destroys the panel, lets the answer go and then compares
// session, store, notices and boxes with the users who should have been taken in. Those checks are
// the same with and without a panel, since the outcome must not depend on it.
void tst_ChatRoomMemberChanges::inviteAnswers()
{
    QFETCH(QStringList, chosen);
    QFETCH(bool, agreed);
    QFETCH(QStringList, refused);
    QFETCH(bool, closed);
    QFETCH(QString, told);
    // The expected result: the chosen users less the refused ones, or nobody when the whole change
    // was turned down. For "window closed, one of two refused" that is 204 alone.
    QStringList taken;
    for (const QString &id : chosen) {
        if (agreed && !refused.contains(id))
            taken << id;
    }
    makeRoom(kRoom, {"100", "202"}, {"100"});
    // Held by pointer so that a row can destroy the panel while the change is still out. The add
    // button belongs to the panel and dies with it, so "add" must not be touched after the reset.
    auto panel = std::make_unique<ChatRoomWidget>();
    panel->setSessionId(kRoom);
    auto *add = panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"));
    answerSelection(chosen);
    m_rig.im->holdMemberChanges();
    add->click();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    ChatSession *room = ChatSession::getSession(kRoom);
    // All chosen users are in the session while the answer is out, including those the server is
    // about to refuse. The checks after the release therefore show a real withdrawal.
    for (const QString &id : chosen)
        QVERIFY(room->hasUser(id));
    // A second click while the change is out asks nothing.
    QVERIFY(!add->isEnabled());
    if (closed)
        panel.reset();

    // Every view of the room hears of the members the room took in.
    qRegisterMetaType<KXEventMessage>();
    // The spy starts after the click, so it counts just the events from the answer onwards. The
    // event type is registered first because QSignalSpy stores the arguments as QVariants and
    // needs to know their types.
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    const auto membersChanged = [&events] {
        return std::count_if(events.cbegin(), events.cend(), [](const QList<QVariant> &event) {
            return event.at(0).toUInt() == KXPlatformEvent::SessionMembersChanged
                   && event.at(1).value<KXEventMessage>().getID() == kRoom;
        });
    };
    // Has to exist before the answer is released, since the failure box may open while the answer
    // is being handled and would otherwise wait for a user.
    KXBoxAnswerer answerer;
    m_rig.im->releaseMemberChanges(agreed, refused);
    // Waits for the first event; the same count is compared again after further loop turns, so a
    // second event for the same answer fails the case as well.
    QTRY_COMPARE(membersChanged(), 1);
    if (!taken.isEmpty())
        QTRY_COMPARE(sentNotices(*m_rig.im).size(), 1);
    if (!told.isEmpty())
        QTRY_COMPARE(answerer.texts.size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Read back from the persistence layer and not from the live session, so a refused user who
    // was removed in memory but still stored would be noticed.
    const QStringList stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(kRoom).members();
    for (const QString &id : chosen) {
        QCOMPARE(room->hasUser(id), taken.contains(id));
        QCOMPARE(stored.contains(id), taken.contains(id));
    }
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), taken.isEmpty() ? 0 : 1);
    // Holds for the rows in which 201 alone was taken in. In "one of two refused" this shows that
    // the notice leaves out the refused 204.
    if (taken == QStringList{"201"})
        QCOMPARE(notices.first().text(), QStringLiteral("阿明-东方 邀请 nick201-org7 加入群聊"));
    // Taken out again, the session is stored without them and the views hear of it.
    QCOMPARE(membersChanged(), 1);
    QCOMPARE(answerer.texts, told.isEmpty() ? QStringList() : QStringList{told});
    // With the panel gone there is no button and no tree left to look at, and "add" points to a
    // deleted object.
    if (!panel)
        return;
    QVERIFY(add->isEnabled());
    for (const QString &id : chosen)
        QCOMPARE(treeOf(*panel).join('|').contains(id), taken.contains(id));
}

// A refused invitation told while the panel already shows another room says
// which room it was about; while the panel still shows the room, the text alone.
void tst_ChatRoomMemberChanges::refusalOverAnotherRoomNamesTheRoom_data()
{
    QTest::addColumn<bool>("movedOn");
    QTest::addColumn<bool>("oneRefused"); // the room took the change but refused the member by name
    QTest::newRow("panel still shows the room") << false << false;
    QTest::newRow("panel shows another room") << true << false;
    QTest::newRow("member refused, panel still shows the room") << false << true;
    QTest::newRow("member refused, panel shows another room") << true << true;
}

// Sends one invitation for 201 and, in half of the rows, switches the panel to the other room
// before the refusal arrives. A refused member who moved out of view is told as
// 群聊“轮毂询价”：添加聊天成员失败：nick201-org7, and without the switch the part up to the first colon is
// missing.
void tst_ChatRoomMemberChanges::refusalOverAnotherRoomNamesTheRoom()
{
    QFETCH(bool, movedOn);
    QFETCH(bool, oneRefused);
    makeRoom(kRoom, {"100", "202"}, {"100"})->setName(QStringLiteral("轮毂询价"));
    const QString other = QStringLiteral("tev_1_other@muc.kx.test");
    makeRoom(other, {"100", "203"}, {"100"})->setName(QStringLiteral("刹车片"));
    QWidget window;
    // The window is the parent and deletes the panel at the end of the case.
    auto *panel = new ChatRoomWidget(&window);
    panel->setSessionId(kRoom);
    window.show();
    answerSelection({"201"});
    m_rig.im->holdMemberChanges();
    panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"))->click();
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    if (movedOn)
        panel->setSessionId(other);

    KXBoxAnswerer answerer;
    // The two kinds of refusal come by different ways: here the change succeeds but leaves out
    // 201, in the other branch the change itself fails and no name is given.
    if (oneRefused)
        m_rig.im->releaseMemberChanges(true, {"201"});
    else
        m_rig.im->releaseMemberChanges(false);
    const QString failed = oneRefused ? QStringLiteral("添加聊天成员失败：nick201-org7") : QStringLiteral("添加聊天成员失败");
    QTRY_COMPARE(answerer.texts, QStringList{movedOn ? QStringLiteral("群聊“轮毂询价”：") + failed : failed});
    // The wait above ends with the first matching box. The extra loop turns give a second one the
    // time to appear before the count is checked.
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
}

void tst_ChatRoomMemberChanges::keptLeaveNamesTheRoomOnceMovedOn_data()
{
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("panel still shows the room") << false;
    QTest::newRow("panel shows another room") << true;
}

// The service does not answer the leave: the user reads that it goes again
// by itself, and which room it was once the panel shows another.
void tst_ChatRoomMemberChanges::keptLeaveNamesTheRoomOnceMovedOn()
{
    QFETCH(bool, movedOn);
    const QString path = QStringLiteral("/trv2/rms006");
    // 202 administers the room and not the own user 100, because an administrator of such a room
    // is not offered the leave button. The same holds for 203 and the other room.
    makeRoom(kRoom, {"100", "202"}, {"202"})->setName(QStringLiteral("轮毂询价"));
    const QString other = QStringLiteral("tev_1_other@muc.kx.test");
    makeRoom(other, {"100", "203"}, {"203"})->setName(QStringLiteral("刹车片"));
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Close, QString(), 20));
    QWidget window;
    auto *panel = new ChatRoomWidget(&window);
    panel->setSessionId(kRoom);
    window.show();
    KXBoxAnswerer answerer;
    // One answerer serves two boxes in turn: Yes confirms the leave, and the answer is switched to
    // OK before the result is told. This is why two texts are expected at the end, the
    // confirmation first.
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    // The back end closes on the leave; the IM room answers after the user
    // went on, or not.
    m_rig.im->holdMemberChanges();
    panel->findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"))->click();
    // A leave goes to both servers. The case waits until the HTTP request has been made and the IM
    // change is pending, so that switching rooms falls between the HTTP failure and the IM answer.
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    QVERIFY(KXTestEnv::drainBackgroundWork());
    if (movedOn)
        panel->setSessionId(other);
    answerer.setAnswer(QStringLiteral("msgBox_btnOk"));
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(answerer.texts.size(), 2);
    QCOMPARE(answerer.texts.last(), movedOn ? QStringLiteral("群聊“轮毂询价”：") + quitKeptText() : quitKeptText());
    // The leave must still be on record as pending, which is what the message promises. It is
    // dropped by hand afterwards so that it does not stay behind for later cases.
    QVERIFY(isLeavePending(kRoom));
    dropPendingLeave(kRoom);
}

// The panel's write actions as the user meets them: the server refuses,
// gives no answer, answers after the panel closed, or is asked twice.
// Afterwards the session holds what the server agreed to (a leave is kept
// whatever it answered), the user was told once, and one request went out.
void tst_ChatRoomMemberChanges::writeActionsAnswerOnce_data()
{
    // A "Json" route answers at once, "Close" ends the connection without an answer and "Hold"
    // waits for a release. The held rows end in the same 500 as the refused ones, so closing the
    // panel or clicking twice must not change the text.
    QTest::addColumn<QString>("action"); // "remove", "leave", "add"
    QTest::addColumn<QString>("behaviour"); // the API route's, or "refuse" for the IM server
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("secondClick");
    QTest::addColumn<QString>("told");

    QTest::newRow("remove: server refused") << "remove" << KXJsonApiFake::Json << false << false << "移出聊天成员失败";
    QTest::newRow("remove: no answer (time-out)") << "remove" << KXJsonApiFake::Close << false << false
                                                  << WriteVerdict::noAnswerText();
    QTest::newRow("remove: window closed before the answer") << "remove" << KXJsonApiFake::Hold << true << false
                                                             << "移出聊天成员失败";
    QTest::newRow("remove: second click while out") << "remove" << KXJsonApiFake::Hold << false << true
                                                    << "移出聊天成员失败";
    QTest::newRow("leave: server refused") << "leave" << KXJsonApiFake::Json << false << false << quitRefusedText();
    QTest::newRow("leave: no answer (time-out)") << "leave" << KXJsonApiFake::Close << false << false
                                                 << quitKeptText();
    QTest::newRow("leave: window closed before the answer") << "leave" << KXJsonApiFake::Hold << true << false
                                                            << quitRefusedText();
    QTest::newRow("add: server refused") << "add" << "refuse" << false << false << "添加聊天成员失败";
    QTest::newRow("add: window closed before the answer") << "add" << "refuse" << true << false << "添加聊天成员失败";
    QTest::newRow("add: second click while out") << "add" << "refuse" << false << true << "添加聊天成员失败";
}

// One body drives three actions. It starts the action and waits until its request is out,
// optionally clicks again or destroys the panel, releases the answer if it is held, and then
// checks for one box and one request. The "add" rows use the IM fake, the others the HTTP route.
void tst_ChatRoomMemberChanges::writeActionsAnswerOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, behaviour);
    QFETCH(bool, closed);
    QFETCH(bool, secondClick);
    QFETCH(QString, told);
    const QString path = QStringLiteral("/trv2/rms006");
    const bool leave = action == QLatin1String("leave");
    const bool add = action == QLatin1String("add");
    // The own user administers the room, except where it is left.
    makeRoom(kRoom, {"100", "201", "202"}, {leave ? "201" : "100"});
    // A refusal without a message of the server's: the action's own text is told.
    if (!add)
        QVERIFY(m_fake.setRoute(path, behaviour, QStringLiteral("{\"retCode\":\"500\",\"retMsg\":\"\"}"), 20));
    auto panel = std::make_unique<ChatRoomWidget>();
    panel->setSessionId(kRoom);
    const int changes = m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom);
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    // The button is owned by the panel, so a guarded pointer is used: it turns null when the panel
    // is destroyed, and the last check can test for that.
    QPointer<QAbstractButton> control;
    if (add) {
        control = panel->findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"));
        answerSelection({"203"});
        m_rig.im->holdMemberChanges();
        control->click();
        QTRY_COMPARE(m_rig.im->pendingMemberChanges(), 1);
    } else if (leave) {
        control = panel->findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
        control->click();
    } else {
        control = rowOf(*panel, QStringLiteral("201"))->removeButton();
        // Emitting the signal runs the connected slots directly. The second click further down
        // uses click() instead, which Qt ignores on a disabled button, and that is the protection
        // being tested.
        emit control->clicked();
    }
    if (!add)
        QTRY_COMPARE(m_fake.requests(path).size(), 1);
    answerer.setAnswer(QStringLiteral("msgBox_btnOk"));
    // The confirmation asked before the request; the answer may be told already.
    QStringList asked;
    if (leave)
        asked << QStringLiteral("退出后将不会再接收此群聊消息，确认退出该聊天室？");
    else if (!add)
        asked << QStringLiteral("确认移出该聊天成员？");
    if (secondClick) {
        QVERIFY(!control->isEnabled());
        control->click();
        QVERIFY(KXTestEnv::loopTurns());
        QCOMPARE(answerer.texts, asked);
    }
    // Only the front of the list is compared, as a route that answers at once may have put the
    // result text behind the confirmation already.
    QCOMPARE(answerer.texts.mid(0, asked.size()), asked);
    if (closed)
        panel.reset();
    if (add)
        m_rig.im->releaseMemberChanges(false);
    else if (behaviour == KXJsonApiFake::Hold)
        QVERIFY(m_fake.release(path));
    QTRY_COMPARE(answerer.texts.size(), asked.size() + 1);
    // The wait above stops at the first result text. Draining the background work lets a late
    // duplicate show up before the exact comparison.
    QVERIFY(KXTestEnv::drainBackgroundWork());

    QCOMPARE(answerer.texts.mid(asked.size()), QStringList{told});
    ChatSession *room = ChatSession::getSession(kRoom);
    // A leave takes the own user out even though the server refused or stayed silent. A refused
    // removal changes nothing, so 201 is still there, and the refused 203 has been withdrawn.
    QCOMPARE(room->hasUser(QStringLiteral("100")), !leave);
    QVERIFY(room->hasUser(QStringLiteral("201")));
    QVERIFY(!room->hasUser(QStringLiteral("203")));
    const KXSession stored = KXPlatform::instance()->getDataPersistence()->LoadSession().value(kRoom);
    QVERIFY(!stored.members().contains(QStringLiteral("203")));
    if (leave)
        QVERIFY(!stored.members().contains(QStringLiteral("100")));
    // One push more than before the click covers both points: the second click sent none, and
    // withdrawing 203 did not send another.
    if (add)
        QCOMPARE(m_rig.im->calls().count(QStringLiteral("ModifyMembers:") + kRoom), changes + 1);
    else
        QCOMPARE(m_fake.requests(path).size(), 1);
    // The button must be usable again once the answer is in, so that the user can retry. Rows that
    // closed the panel have no button left, and after a leave it is not checked.
    if (panel && control && !leave)
        QTRY_VERIFY(control->isEnabled());
}

void tst_ChatRoomMemberChanges::remove_data()
{
    QTest::addColumn<QString>("retCode");
    QTest::newRow("server agrees") << "200";
    QTest::newRow("server refuses") << "500";
}

// A removal is applied only after the server has agreed, unlike an invitation, which enters the
// session first. The case checks that 201 is still there while the answer is held, then releases
// it and looks at the request, the session, the tree and the notice.
void tst_ChatRoomMemberChanges::remove()
{
    QFETCH(QString, retCode);
    makeRoom(kRoom, {"100", "201", "202"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    // The server holds its answer: the window runs on meanwhile.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms006"), KXJsonApiFake::Hold, KXApiTestTools::reply(retCode), 20));
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    emit rowOf(panel, QStringLiteral("201"))->removeButton()->clicked();

    QCOMPARE(answerer.texts, QStringList{QStringLiteral("确认移出该聊天成员？")});
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms006")).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("201")));
    answerer.setAnswer(QStringLiteral("msgBox_btnOk"));
    QVERIFY(m_fake.release(QStringLiteral("/trv2/rms006")));
    // The request's work may still be running on the global thread pool. Waiting for it and then
    // processing events delivers the results queued for the main thread, so the checks below need
    // no retries.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    const QString domain = KXConfiger::instance()->getDomain();
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("jid").toString(), QStringLiteral("100") + domain);
    QCOMPARE(sent.first().value("roomId").toString(), kRoom);
    // A removal is sent with type 1 and a leave with type 2, both to the same path. Here "jid" is
    // the acting user and "jids" lists the removed ones, each with the domain appended.
    QCOMPARE(sent.first().value("type").toInt(), 1);
    QCOMPARE(sent.first().value("jids").toStringList(), QStringList{QStringLiteral("201") + domain});
    QCOMPARE(sent.first().value("domains").toString(), KXConfiger::instance()->getBaseDomain());

    const bool agreed = retCode == QLatin1String("200");
    QCOMPARE(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("201")), !agreed);
    QCOMPARE(treeOf(panel).join('|').contains(QLatin1String("201")), !agreed);
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), agreed ? 1 : 0);
    if (agreed) {
        QCOMPARE(notices.first().businessType(), QStringLiteral("muc_removemember"));
        // The link number names the member who goes. In a removal it differs from the sender; in a
        // leave it is the own user, as the next test shows.
        QCOMPARE(notices.first().linkNo(), QStringLiteral("201"));
        QCOMPARE(notices.first().text(), QStringLiteral("nick201-org7 被群主 阿明-东方 移出群聊"));
    }
}

// Clicks the button twice: the cancelled confirmation must send nothing, and the confirmed one
// sends the notice and quits the IM room before click() returns. The HTTP request follows in the
// background, which is why it alone is waited for.
void tst_ChatRoomMemberChanges::leave()
{
    // The server agrees to drop the user from the room's list.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms006"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"))));
    makeRoom(kRoom, {"100", "201"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    KXBoxAnswerer answerer;
    answerer.setAnswer(QStringLiteral("msgBox_btnCancel"));
    panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"))->click();
    QVERIFY(m_rig.im->sent().isEmpty());

    answerer.setAnswer(QStringLiteral("msgBox_btnYes"));
    panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"))->click();
    QCOMPARE(answerer.titles.last(), QStringLiteral("退出聊天室"));
    const QList<NoticeMessage> notices = sentNotices(*m_rig.im);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().businessType(), QStringLiteral("muc_removemember"));
    QCOMPARE(notices.first().linkNo(), QStringLiteral("100"));
    QVERIFY(m_rig.im->calls().contains(QStringLiteral("QuitRoom:") + kRoom));
    QTRY_COMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006")).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/rms006")).first().value("type").toInt(), 2);
    // The server agreed: nothing more is said.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    // The two texts are the two confirmations, one cancelled and one accepted. A third would be a
    // result box, which a successful leave must not show.
    QCOMPARE(answerer.texts.size(), 2);
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(tst_ChatRoomMemberChanges)
#include "tst_ChatRoomMemberChanges.moc"
