/*
 * Exercises the transcript's actions on messages other than files: failed and repeated sending,
 * forwarding, avatars, links in notices, packed messages and the window of readers. Each test
 * passes an event number and an item to OnItemNotify, then checks the stored message in the
 * context, what the IM fake was asked to send, and what the user was told. Messages to the user
 * arrive by two ways, the view's own infos and message boxes caught by KXBoxAnswerer, and several
 * tests check that just one of them was used. Joins and applications finish later than the click,
 * so those tests wait before they judge.
 */
#include "business/chat/CTRVGraphicsView.h"

#include "business/chat/MsgReadUserWnd.h"
#include "business/chat/PackMessageDlg.h"
#include "business/chat/transcript/ChatViewItemFactory.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/MyChatViewModelAccess.h"
#include "business/conversation/ChatMessage.h"
#include "business/conversation/ChatSession.h"
#include "business/conversation/ChatSessionIds.h"
#include "business/conversation/FileMessage.h"
#include "business/conversation/RoomMembership.h"
#include "business/conversation/SessionOperations.h"
#include "business/services/KXNotOpenedTeller.h"
#include "platform/core/ApiServiceBase.h"
#include "platform/core/IContextService.h"
#include "platform/facade/KXPlatform.h"
#include "business/services/WriteVerdict.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/KXChatTestRig.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/chat/KXTranscriptTestRig.h"
#include "tests/fixtures/KXTestEnv.h"
#include "tests/fixtures/KXUrlRecorder.h"
#include "ui/CKXChatViewConfiguration.h"
#include "ui/CKXChatViewItem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

// The private base supplies the context, the IM fake m_rig.im and the room kRoom with the message
// t1, which several tests use without adding it themselves.
class tst_TranscriptItemActions : public QObject, private KXTranscriptTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void sendingTimedOut_data();
    void sendingTimedOut();
    void sendAgain();
    void forwardMakesIndependentCopies();
    void senderAvatar();
    void noticeLinks();
    void agreeOnlyByAdministrator();
    void applyToJoinIsAnswered();
    void directJoinClickedTwiceJoinsOnce();
    void packOpensDialog();
    void goneMessageDoesNothing();
    void readMembersWindowGoesWithTheView();
};

void tst_TranscriptItemActions::initTestCase()
{
    setUp();
}

void tst_TranscriptItemActions::cleanupTestCase()
{
    finishRun();
}

void tst_TranscriptItemActions::init()
{
    resetCase();
}

void tst_TranscriptItemActions::cleanup()
{
    finishCase();
}

// The timeout may strike after the server has confirmed the message. Event 11 then has to leave
// Sent alone and may turn only Sending into SendFailed.
void tst_TranscriptItemActions::sendingTimedOut_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("still sending") << int(KXMessage::Sending) << int(KXMessage::SendFailed);
    QTest::newRow("confirmed meanwhile") << int(KXMessage::Sent) << int(KXMessage::Sent);
}

void tst_TranscriptItemActions::sendingTimedOut()
{
    QFETCH(int, before);
    QFETCH(int, after);
    KXMessage own = roomMessage(QStringLiteral("o1"), 2, QStringLiteral("100"));
    own.setSendStatus(KXMessage::SendStatus(before));
    context()->OnAddMessage(own, false);
    ActionView view;
    view.OnItemNotify(11, view.item(QStringLiteral("o1")));
    QCOMPARE(int(context()->GetKXMessage(kRoom, QStringLiteral("o1"))->getSendStatus()), after);
}

// Sending again reuses the stored message. Its status goes from SendFailed back to Sending, and
// exactly one message leaves for the same room under the same id o2, so no second copy appears.
void tst_TranscriptItemActions::sendAgain()
{
    KXMessage own = roomMessage(QStringLiteral("o2"), 2, QStringLiteral("100"));
    own.setSendStatus(KXMessage::SendFailed);
    context()->OnAddMessage(own, false);
    ActionView view;
    view.OnItemNotify(10, view.item(QStringLiteral("o2")));
    QCOMPARE(context()->GetKXMessage(kRoom, QStringLiteral("o2"))->getSendStatus(), KXMessage::Sending);
    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).first, kRoom);
    QCOMPARE(sent.at(0).second.getID(), QStringLiteral("o2"));
}

// The targets are a known room, a room the context does not have, and the known room again. Three
// targets therefore give two sent messages, each a copy with its own id, the own user as sender
// and the target as session.
void tst_TranscriptItemActions::forwardMakesIndependentCopies()
{
    ActionView view;
    ForwardTarget room;
    room.kind = ForwardTarget::Room;
    room.roomId = kOtherRoom;
    ForwardTarget gone = room;
    gone.roomId = QStringLiteral("tev_1_gone@muc.kx.test");
    ForwardTarget again = room;
    view.targets = {room, gone, again};
    KXMessage *stored = context()->GetKXMessage(kRoom, QStringLiteral("t1"));
    // The stored message gets roommates so that the copies have something to drop. With an empty
    // list from the start, the check for an empty value below would prove nothing.
    stored->setRoommates(QStringLiteral("201,202"));
    view.OnItemNotify(13, view.item(QStringLiteral("t1")));

    const auto sent = m_rig.im->sent();
    QCOMPARE(sent.size(), 2); // the unknown room is skipped
    // Both copies go to the same room, so only their ids keep them apart there.
    QVERIFY(sent.at(0).second.getID() != sent.at(1).second.getID());
    for (const auto &entry : sent) {
        const ChatMessage copy(entry.second);
        QCOMPARE(entry.first, kOtherRoom);
        QVERIFY(copy.getID().startsWith(QStringLiteral("100_")));
        QCOMPARE(copy.getSessionId(), kOtherRoom);
        QCOMPARE(copy.getSenderId(), QStringLiteral("100"));
        QCOMPARE(copy.roommates(), QString());
        // Parameters of the content travel with the copy, unlike the roommates, which belong to
        // the room the message came from.
        QCOMPARE(copy.getParam(QStringLiteral("note")).toString(), QStringLiteral("kept"));
        QCOMPARE(copy.getType(), 2u);
    }
    // The stored message is as it was.
    QCOMPARE(stored->getID(), QStringLiteral("t1"));
    QCOMPARE(stored->getSessionId(), kRoom);
    QCOMPARE(stored->getSenderId(), QStringLiteral("201"));
    QCOMPARE(stored->roommates(), QStringLiteral("201,202"));
}

// Event 3 on a peer's message opens a chat with that peer, while the same event on an own message
// must not create a chat of user 100 with itself.
void tst_TranscriptItemActions::senderAvatar()
{
    KXChatTestRig::addUser(QStringLiteral("100"), 40, QStringLiteral("7"));
    KXChatTestRig::addUser(QStringLiteral("201"), 41, QStringLiteral("8"));
    context()->OnAddMessage(roomMessage(QStringLiteral("own"), 2, QStringLiteral("100"), 1), false);
    ActionView view;
    const QString ownChat = buildOrganSessionId(QStringLiteral("100"), QStringLiteral("100"));
    view.OnItemNotify(3, view.item(QStringLiteral("own")));
    // The id of a chat with oneself may come out empty. Then there is nothing to look up, and the
    // check counts as met.
    QVERIFY(ownChat.isEmpty() || !ChatSession::getSession(ownChat));

    view.OnItemNotify(3, view.item(QStringLiteral("t1")));
    const QString peerChat = buildOrganSessionId(QStringLiteral("201"), QStringLiteral("100"));
    QVERIFY(!peerChat.isEmpty());
    QVERIFY(ChatSession::getSession(peerChat));
    // The new chat is removed again, so that later tests do not find a session they did not
    // create.
    context()->OnDeleteSession(context()->GetSession(peerChat));
}

// Event 24 follows the link that puts the room on top. The view only emits sgChatStick with true,
// and the link text is cleared, so the link cannot be used twice. In the refused cases further
// down the link text stays.
void tst_TranscriptItemActions::noticeLinks()
{
    addLinkNotice(QStringLiteral("n1"), QStringLiteral("201"), QStringLiteral("把本群置顶"), QStringLiteral("stickRoom"),
                  QStringLiteral("置顶"));
    ActionView view;
    view.show();
    view.updateItems();
    QSignalSpy stick(&view, &CTRVGraphicsView::sgChatStick);
    view.OnItemNotify(24, view.item(QStringLiteral("n1")));
    QCOMPARE(stick.count(), 1);
    QCOMPARE(stick.at(0).at(0).toBool(), true);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n1"))->linkText(), QString());
}

// The own user is no administrator of the room here, so agreeing ends in one info from the view.
// Nothing else may change: the link stays, user 205 does not become a member, and no message goes
// out.
void tst_TranscriptItemActions::agreeOnlyByAdministrator()
{
    addLinkNotice(QStringLiteral("n2"), QStringLiteral("205"), QStringLiteral("王五申请加入"),
                  QStringLiteral("muc_agreejoin"), QStringLiteral("同意"));
    ActionView view;
    view.OnItemNotify(22, view.item(QStringLiteral("n2")));
    QCOMPARE(view.infos.size(), 1);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n2"))->linkText(), QStringLiteral("同意"));
    QVERIFY(!context()->GetSession(kRoom)->hasUser(QStringLiteral("205")));
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The application reaches no server here: the user is told so once, by the
// request, and the link stays for another try.
void tst_TranscriptItemActions::applyToJoinIsAnswered()
{
    addLinkNotice(QStringLiteral("n3"), QStringLiteral("100"), QStringLiteral("您当前未参与该会话，是否申请加入？"),
                  QStringLiteral("muc_applyjoin"), QStringLiteral("申请加入"));
    KXBoxAnswerer answerer;
    ActionView view;
    view.OnItemNotify(21, view.item(QStringLiteral("n3")));
    QTRY_COMPARE(answerer.texts.size(), 1);
    QCOMPARE(answerer.texts.first(), WriteVerdict::noAnswerText());
    // The wait above ends with the first box, while a second could still be on its way. Only after
    // the background work has run out does the repeated count show that the user was told once.
    QVERIFY(KXTestEnv::drainBackgroundWork());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(view.infos.isEmpty());
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n3"))->linkText(), QStringLiteral("申请加入"));
}

// A second click on the join link while the join is out sends nothing; the
// IM server's refusal is told once, by the join, and the link stays.
void tst_TranscriptItemActions::directJoinClickedTwiceJoinsOnce()
{
    addLinkNotice(QStringLiteral("n4"), QStringLiteral("201"), QStringLiteral("您已被邀请，是否立即加入？"),
                  QStringLiteral("muc_directJoin"), QStringLiteral("立即加入"));
    // The fake keeps a list of its calls, which may already hold joins to this room. The count is
    // taken first, and the test later expects exactly one more.
    const int joins = m_rig.im->calls().count(QStringLiteral("AddMembers:") + kRoom);
    KXBoxAnswerer answerer;
    ActionView view;
    // Holding the reply keeps the first join open while the second click arrives. If it were
    // answered at once, the second click would be a fresh attempt and not a repeated one.
    m_rig.im->holdMemberChanges();
    view.OnItemNotify(23, view.item(QStringLiteral("n4")));
    view.OnItemNotify(23, view.item(QStringLiteral("n4")));
    QCOMPARE(m_rig.im->pendingMemberChanges(), 1);
    m_rig.im->releaseMemberChanges(false);
    QTRY_COMPARE(answerer.texts, QStringList{joinRefusedText()});
    QVERIFY(KXTestEnv::loopTurns());
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(view.infos.isEmpty());
    QCOMPARE(m_rig.im->calls().count(QStringLiteral("AddMembers:") + kRoom), joins + 1);
    QCOMPARE(ChatSession::getMessage(kRoom, QStringLiteral("n4"))->linkText(), QStringLiteral("立即加入"));
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The dialog is found as a child of the view and is already visible when OnItemNotify returns, so
// the event does not block until the user closes it. It deletes itself on closing, and nobody else
// has to free it.
void tst_TranscriptItemActions::packOpensDialog()
{
    KXMessage pack = roomMessage(QStringLiteral("k1"), 15);
    ChatMessage chat(pack);
    chat.setContentParam(QStringLiteral("linkTitle"), QStringLiteral("群聊的聊天记录"));
    chat.setContentParam(QStringLiteral("roomId"), kOtherRoom);
    chat.setContentParam(QStringLiteral("text"), QStringLiteral("a,b"));
    context()->OnAddMessage(pack, false);
    ActionView view;
    view.OnItemNotify(15, view.item(QStringLiteral("k1")));
    auto *dialog = view.findChild<PackMessageDlg *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    dialog->close();
}

// The item is fetched while the message still exists, then the session is deleted, as can happen
// while a menu is open. Each of the six events must then end without a message to the user and
// without sending.
void tst_TranscriptItemActions::goneMessageDoesNothing()
{
    ActionView view;
    CKXChatViewItem *item = view.item(QStringLiteral("t1"));
    // A valid forward target is set on purpose. Without one, event 13 would send nothing for lack
    // of a target, and the empty list below would not show that the gone message stopped it.
    view.targets = {ForwardTarget{}};
    view.targets[0].kind = ForwardTarget::Room;
    view.targets[0].roomId = kOtherRoom;
    context()->OnDeleteSession(context()->GetSession(kRoom));
    for (int id : {3, 8, 11, 13, 17, 24})
        view.OnItemNotify(id, item);
    QVERIFY(view.infos.isEmpty());
    QVERIFY(m_rig.im->sent().isEmpty());
}

// The window of who read a message is a window of its own; it is closed
// and destroyed with the transcript that opened it.
void tst_TranscriptItemActions::readMembersWindowGoesWithTheView()
{
    KXMessage own = roomMessage(QStringLiteral("r1"), 2, QStringLiteral("100"));
    context()->OnAddMessage(own, false);
    // QPointer turns null when its object is destroyed, so the window can still be asked about
    // after the view is gone.
    QPointer<MsgReadUserWnd> shown;
    {
        ActionView view;
        view.OnItemNotify(ChatItem::UnreadEvent, view.item(QStringLiteral("r1")));
        // The window is searched among the top-level widgets, since it is a window of its own and
        // not embedded in the view.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *members = qobject_cast<MsgReadUserWnd *>(window))
                shown = members;
        }
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
    }
    // No event loop runs between the end of the block and this line. The window therefore has to
    // be destroyed together with the view, as a deletion left for later would still be pending
    // here.
    QVERIFY(shown.isNull());
}

// Qt Test finds the tests through the private slots, so a new test needs a declaration in the
// class above as well as a body.
QTEST_MAIN(tst_TranscriptItemActions)
#include "tst_TranscriptItemActions.moc"
