/*
 * Checks what the chat room panel shows and how it keeps up with the room: the grouped member
 * tree, the buttons offered to each role, and the reaction to events, notices and late server
 * answers. Most cases build a room with given members and administrators, set it on a panel and
 * read the tree and the title back. Changes reach the panel as platform events that carry ids, so
 * a case first changes the session or files the message and then posts the event. What the panel
 * does at once is compared directly, and what depends on a server answer is waited for.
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
#include "business/widgets/CReadFailedLine.h"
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

// Inherits QObject first, as moc demands, and takes the fakes, the room builder and the tree
// readers from the private rig base. Slots ending in _data only supply rows to the test they are
// named after.
class tst_ChatRoomWidget : public QObject, private KXChatRoomPanelTestRig
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void grouping_data();
    void grouping();
    void buttons_data();
    void buttons();
    void rowButtons_data();
    void rowButtons();
    void unknownMembersDoNotHoldTheWindow();
    void membersChangedEvent();
    void removalNotice_data();
    void removalNotice();
    void invitationNoticeFetchesDetails();
    void failedReloadAfterNoticeSaysSoInThePanel_data();
    void failedReloadAfterNoticeSaysSoInThePanel();
    void namesArePlainText();
    void complainOnGroupMembers();
    void chatPageHandsSessionToPanel();
};

void tst_ChatRoomWidget::initTestCase()
{
    setUp();
}

void tst_ChatRoomWidget::init()
{
    resetCase();
}

void tst_ChatRoomWidget::cleanupTestCase()
{
    finishCase();
}

// A tree entry is an organisation's name, a colon and the ids of its members in the room. Gamma
// appears twice, with 206 and with 207, so equal names alone do not merge two entries. In the
// first entry 100 and 202 share one organisation.
void tst_ChatRoomWidget::grouping_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("tree");

    // Owners' organisations, strict-selection companies, other companies,
    // then individual users; organisations by initials and id as text.
    QTest::newRow("everyone") << QString()
                              << QStringList{"东方汽配:100,202", "Alpha:203", "Beta配件:201", "Gamma:206", "Gamma:207",
                                             "个人用户:204"};
    QTest::newRow("nick in other case") << QStringLiteral("zhang") << QStringList{"Alpha:203"};
    QTest::newRow("organisation name") << QStringLiteral("GAMMA") << QStringList{"Gamma:206", "Gamma:207"};
    QTest::newRow("no match") << QStringLiteral("nobody") << QStringList();
}

// The search narrows the tree but not the title: the row that matches nobody has an empty tree and
// still counts eight members. Letter case is ignored, and a hit on the organisation's name lists
// its members as well.
void tst_ChatRoomWidget::grouping()
{
    QFETCH(QString, search);
    QFETCH(QStringList, tree);
    makeRoom(kRoom, {"100", "201", "202", "203", "204", "206", "207", "299"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    panel.findChild<QLineEdit *>(QStringLiteral("lineEditSearch"))->setText(search);
    QCOMPARE(treeOf(panel), tree);
    // The unknown member 299 is counted, not listed.
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(8)"));
}

// The own user is 100. In theme rooms the leave button is missing for an administrator and for the
// owner named in the details, either of which is enough. The add button is missing for a
// non-member and in pair and union chats. The kind of room is told by the form of its id, which
// also decides the text of the leave button.
void tst_ChatRoomWidget::buttons_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QString>("owner"); // the room's owner as its details name it
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("leaveText");

    const QString pairRoom = QStringLiteral("organ_0_12_7_100_201@muc.kx.test");
    const QString unionRoom = QStringLiteral("union_15_12_7_100_201@muc.kx.test");
    const QString groupRoom = QStringLiteral("tev_3_15_buttons@muc.kx.test");
    const QString plainRoom = QStringLiteral("buttons@muc.kx.test");
    QTest::newRow("theme room member") << kRoom << QStringList{"100", "201"} << QStringList{"201"} << "201" << true
                                       << true << "退出主题群";
    QTest::newRow("theme room owner") << kRoom << QStringList{"100", "201"} << QStringList{"100"} << "100" << true
                                      << false << "退出主题群";
    // The details name the owner, who is not among the administrators.
    QTest::newRow("theme room owner, no administrator") << kRoom << QStringList{"100", "201"} << QStringList{"201"}
                                                        << "100" << true << false << "退出主题群";
    QTest::newRow("theme room administrator") << kRoom << QStringList{"100", "201"} << QStringList{"100", "201"}
                                              << "201" << true << false << "退出主题群";
    QTest::newRow("not a member") << kRoom << QStringList{"201"} << QStringList{"201"} << "201" << false << false
                                  << "退出主题群";
    QTest::newRow("group room member") << groupRoom << QStringList{"100", "201"} << QStringList{"201"} << "201"
                                       << true << true << "退出主题群";
    QTest::newRow("pair chat") << pairRoom << QStringList{"100", "201"} << QStringList{"201"} << "" << false << true
                               << "删除并退出";
    QTest::newRow("union chat") << unionRoom << QStringList{"100", "201"} << QStringList{"201"} << "" << false
                                << true << "删除并退出";
    QTest::newRow("other room") << plainRoom << QStringList{"100", "201"} << QStringList{"201"} << "" << true
                                << true << "删除并退出";
}

void tst_ChatRoomWidget::buttons()
{
    QFETCH(QString, room);
    QFETCH(QStringList, members);
    QFETCH(QStringList, admins);
    QFETCH(QString, owner);
    QFETCH(bool, add);
    QFETCH(bool, leave);
    QFETCH(QString, leaveText);
    makeRoom(room, members, admins)->setOwner(owner);
    ChatRoomWidget panel;
    panel.setSessionId(room);
    auto *leaveButton = panel.findChild<QPushButton *>(QStringLiteral("pushButtonDelAndExit"));
    auto *addButton = panel.findChild<QIconPushButton *>(QStringLiteral("pushButtonAdd"));
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for both
    // buttons here, because the panel is never shown in this case.
    QCOMPARE(!addButton->isHidden(), add);
    QCOMPARE(!leaveButton->isHidden(), leave);
    QCOMPARE(leaveButton->text(), leaveText);

    // The members are shown again: the buttons stay as they were.
    ChatSession::getSession(room)->addUser(QStringLiteral("203"));
    postEvent(KXPlatformEvent::SessionMembersChanged, room);
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(%1)").arg(members.size() + 1));
    QCOMPARE(!addButton->isHidden(), add);
    QCOMPARE(!leaveButton->isHidden(), leave);
}

// The chat button depends on the row alone: it is missing just on the own row. The remove button
// also needs the own user 100 among the administrators and a member who is not one, so an
// administrator cannot remove another.
void tst_ChatRoomWidget::rowButtons_data()
{
    QTest::addColumn<QStringList>("admins");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<bool>("remove");

    QTest::newRow("owner sees a member") << QStringList{"100"} << "201" << true << true;
    QTest::newRow("owner sees another owner") << QStringList{"100", "203"} << "203" << true << false;
    QTest::newRow("own row") << QStringList{"100"} << "100" << false << false;
    QTest::newRow("member sees a member") << QStringList{"203"} << "201" << true << false;
}

void tst_ChatRoomWidget::rowButtons()
{
    QFETCH(QStringList, admins);
    QFETCH(QString, member);
    QFETCH(bool, chat);
    QFETCH(bool, remove);
    makeRoom(kRoom, {"100", "201", "203"}, admins);
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    ChatRoomItemWidget *row = rowOf(panel, member);
    QVERIFY(row);
    // The row offers its buttons only while the mouse is over it. The enter and leave events are
    // sent by hand, so the case does not depend on where the real cursor is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    QCOMPARE(!row->chatButton()->isHidden(), chat);
    QCOMPARE(!row->removeButton()->isHidden(), remove);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    // After the mouse has left both buttons are hidden again, whatever the role allowed.
    QVERIFY(row->chatButton()->isHidden() && row->removeButton()->isHidden());
}

// A member the context lacks is fetched while the panel shows the others;
// the panel is shown again with it once the server answered.
void tst_ChatRoomWidget::unknownMembersDoNotHoldTheWindow()
{
    const QString path = QStringLiteral("/trv2/oum114");
    const QJsonObject user = KXApiTestTools::userRecord(QStringLiteral("208"), 208, 9);
    // The route must be in place before the panel gets the session, since setting it is what
    // starts the look-up of 208.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200"), user), 20));
    makeRoom(kRoom, {"100", "201", "208"}, {"100"});
    ChatRoomWidget panel;

    panel.setSessionId(kRoom);
    QTRY_COMPARE(m_fake.requests(path).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // The title counts the members of the session, so it says 3 from the start, while the tree has
    // two entries until the details of 208 arrive.
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(3)"));
    QCOMPARE(treeOf(panel), (QStringList{"东方汽配:100", "Beta配件:201"}));

    QVERIFY(m_fake.release(path));
    // Nothing is called on the panel here: the arriving answer alone has to bring the third entry.
    QTRY_COMPARE(treeOf(panel), (QStringList{"东方汽配:100", "Beta配件:201", "宁波顺达汽车配件:208"}));
}

// Adding a user to the session does not refresh the panel by itself, and an event for another room
// must not do so either. The title therefore stays at 2 although the session already holds three
// members, and becomes 3 with the event for this room.
void tst_ChatRoomWidget::membersChangedEvent()
{
    ChatSession *room = makeRoom(kRoom, {"100", "201"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    room->addUser(QStringLiteral("203"));
    postEvent(KXPlatformEvent::SessionMembersChanged, QStringLiteral("tev_1_other@muc.kx.test"));
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(2)"));
    postEvent(KXPlatformEvent::SessionMembersChanged, kRoom);
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(3)"));
    QVERIFY(rowOf(panel, QStringLiteral("203")));
}

// A removal counts if its sender administers the room (201) or is the removed member himself. With
// any other sender the notice is not believed and the panel asks the server for the real list. A
// notice that names no member leads to neither.
void tst_ChatRoomWidget::removalNotice_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("fetched");

    QTest::newRow("owner removes") << "201" << "203" << true << false;
    QTest::newRow("member leaves") << "203" << "203" << true << false;
    QTest::newRow("forged by a member") << "202" << "203" << false << true;
    QTest::newRow("unknown sender") << "999" << "203" << false << true;
    QTest::newRow("without member") << "202" << "" << false << false;
}

void tst_ChatRoomWidget::removalNotice()
{
    QFETCH(QString, sender);
    QFETCH(QString, removed);
    QFETCH(bool, applied);
    QFETCH(bool, fetched);
    // The server's list, fetched again, keeps the member.
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("500"))));
    makeRoom(kRoom, {"100", "201", "202", "203"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);

    NoticeMessage notice;
    // The row's tag makes the message id different in each row.
    notice.setID(kRoom + QStringLiteral("_n-") + QString::fromLatin1(QTest::currentDataTag()));
    notice.setSessionId(kRoom);
    notice.setSenderId(sender);
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(QStringLiteral("muc_removemember"));
    if (!removed.isEmpty())
        notice.setLinkNo(removed);
    // The notice has to be filed in the context first, because the event carries just the room and
    // the message id and the panel looks the message up by them.
    context()->OnAddMessage(notice, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, notice.getID());

    // Applying a believed notice needs no server, so session and title are compared right after
    // the event. The request of the other rows is made in the background and has to be waited for.
    QCOMPARE(ChatSession::getSession(kRoom)->hasUser(QStringLiteral("203")), !applied);
    QCOMPARE(titleOf(panel), applied ? QStringLiteral("聊天成员(3)") : QStringLiteral("聊天成员(4)"));
    if (fetched)
        QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    else
        QVERIFY(m_fake.requests(QStringLiteral("/trv2/rms002")).isEmpty());
}

// An invitation notice carries no list the panel could apply, so the panel reads the room's
// details again. The server's list then replaces the session's: 201 is not in it and goes, 203
// comes, and the title still says 2.
void tst_ChatRoomWidget::invitationNoticeFetchesDetails()
{
    makeRoom(kRoom, {"100", "201"}, {"201"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    // An event whose message cannot be found must not start a read. The check further down allows
    // for one request in total, the one made for the real notice.
    postEvent(KXPlatformEvent::MessageAdded, kRoom, QStringLiteral("no-such-message"));
    const QJsonObject member{{"buId", "203"}, {"userId", 203}, {"organId", 9}, {"nickName", "ZHANG"}};
    const QJsonObject detail{{"info", QJsonObject{{"title", "刹车片"}}},
                             {"list", QJsonArray{QJsonObject{{"buId", "100"}, {"userId", 5}}, member}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/rms002"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), detail)));

    NoticeMessage notice;
    notice.setID(kRoom + QStringLiteral("_invite"));
    notice.setSessionId(kRoom);
    notice.setSenderId(QStringLiteral("100"));
    notice.setSubtype(NoticeMessage::All);
    notice.setBusinessType(QStringLiteral("muc_addmember"));
    context()->OnAddMessage(notice, false);
    postEvent(KXPlatformEvent::MessageAdded, kRoom, notice.getID());
    // The room's details come from the server, which lists its own members.
    QTRY_COMPARE(m_fake.requests(QStringLiteral("/trv2/rms002")).size(), 1);
    QTRY_VERIFY(rowOf(panel, QStringLiteral("203")));
    QCOMPARE(ChatSession::getSession(kRoom)->members(), (QList<QString>{"100", "203"}));
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(2)"));
}

void tst_ChatRoomWidget::failedReloadAfterNoticeSaysSoInThePanel_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // One text serves both silence and a body that breaks off in the middle, since neither gives a
    // usable answer. A well-formed refusal gets a text with a different ending.
    const QString silent = QStringLiteral("聊天成员加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer") << KXJsonApiFake::Hang << QString() << silent;
    QTest::newRow("refused") << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("500"))
                             << QStringLiteral("聊天成员加载失败：失败");
    QTest::newRow("broken JSON") << KXJsonApiFake::Json << QStringLiteral("{\"retCode\"") << silent;
}

// A member notice makes the panel read the room's details again. A read
// that failed there left the panel as it was without a word; now the
// panel's failure line says so, over no other window, and a later read
// that works (the next notice) takes it away.
void tst_ChatRoomWidget::failedReloadAfterNoticeSaysSoInThePanel()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    // Works through its lifetime: the setting holds until the end of the function, so it has to be
    // a named object and covers the second read too.
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    const QString path = QStringLiteral("/trv2/rms002");
    // Each row uses a room of its own, named after a hash of its tag, so that a read or a message
    // of one row is not mistaken for that of another.
    const QString room =
            QStringLiteral("tev_1_reload%1@muc.kx.test").arg(qHash(QByteArray(QTest::currentDataTag())));
    makeRoom(room, {"100", "201"}, {"201"});
    ChatRoomWidget panel;
    // Without this the failure line could never count as visible, as isVisible() also needs all
    // its parents to be shown.
    panel.show();
    panel.setSessionId(room);
    QVERIFY(m_fake.setRoute(path, behaviour, body, 5));
    // Files an invitation notice and posts its event, which is one full trigger for a read. The
    // suffix keeps the ids of the two notices apart, so the second is a new message and not a
    // repeat of the first.
    const auto notice = [room](const QString &id) {
        NoticeMessage message;
        message.setID(room + id);
        message.setSessionId(room);
        message.setSenderId(QStringLiteral("201"));
        message.setSubtype(NoticeMessage::All);
        message.setBusinessType(QStringLiteral("muc_addmember"));
        context()->OnAddMessage(message, false);
        postEvent(KXPlatformEvent::MessageAdded, room, message.getID());
    };
    notice(QStringLiteral("_first"));
    CReadFailedLine *line = panel.detailsFailedLine();
    // The line appears only after the read has been given up, so the limit is raised to 15
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    // A failed read must leave the known members in place: the panel still counts two, and the
    // failure is told in its line without a message box.
    QCOMPARE(titleOf(panel), QStringLiteral("聊天成员(2)"));
    QCOMPARE(boxes.texts, QStringList());

    const QJsonObject member{{"buId", "203"}, {"userId", 203}, {"organId", 9}, {"nickName", "ZHANG"}};
    const QJsonObject detail{{"info", QJsonObject{{"title", "刹车片"}}},
                             {"list", QJsonArray{QJsonObject{{"buId", "100"}, {"userId", 5}}, member}}};
    // The same path now gives a valid list, so the second notice leads to a read that works. Row
    // 203 proves that the new list was taken over, and only then is the failure line expected to
    // go.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"), detail)));
    notice(QStringLiteral("_second"));
    QTRY_VERIFY(rowOf(panel, QStringLiteral("203")));
    QTRY_VERIFY(!line->isVisible());
    QCOMPARE(boxes.texts, QStringList());
}

// Names come from other users and may contain markup. They have to appear letter for letter, tags
// included, in the row, in the organisation's heading and in the tooltip.
void tst_ChatRoomWidget::namesArePlainText()
{
    fileUser(QStringLiteral("208"), QStringLiteral("21"), QStringLiteral("<b>Evil</b> Co"), 0, true,
             QStringLiteral("<i>甲</i>"));
    makeRoom(kRoom, {"100", "208"}, {"100"});
    ChatRoomWidget panel;
    panel.setSessionId(kRoom);
    ChatRoomItemWidget *row = rowOf(panel, QStringLiteral("208"));
    QCOMPARE(row->nameText(), QStringLiteral("<i>甲</i>"));
    // Qt shows a tooltip as rich text if it looks like markup, so the name has to be escaped
    // there. The label needs no escaping because its format is set to plain text.
    QVERIFY(row->toolTip().contains(QLatin1String("&lt;i&gt;")));
    // A QLabel guesses the format by default and would render such a name as rich text. Labels
    // without a "<" are left out, as the guess makes no difference for the names tested here.
    for (QLabel *label : panel.findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1Char('<')))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    const auto organs = panel.findChildren<ChatRoomOrganItemWidget *>();
    QVERIFY(std::any_of(organs.cbegin(), organs.cend(), [](ChatRoomOrganItemWidget *organ) {
        return organ->organName() == QLatin1String("<b>Evil</b> Co");
    }));
}

// The complain button depends on the list of the business group's companies, which is fetched in
// the background. The case looks at the rows before the list is there, waits for it, rebuilds the
// rows and looks again.
void tst_ChatRoomWidget::complainOnGroupMembers()
{
    const QString room = QStringLiteral("tev_3_15_complain@muc.kx.test");
    ChatSession *session = makeRoom(room, {"100", "201", "203", "204"}, {"203"});
    // The union id is sent as the group id of the request, as the last check confirms with 15.
    session->setUnionId(QStringLiteral("15"));
    const QJsonArray members{QJsonObject{{"organId", 12}}, QJsonObject{{"organId", 7}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/gis013"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"grpMembers", members}})));
    // Collects the names of the organisations whose complain button is not hidden. It searches the
    // panel's children afresh on each call, since a refresh replaces the rows.
    const auto complainable = [](ChatRoomWidget &panel) {
        QStringList names;
        for (ChatRoomOrganItemWidget *organ : panel.findChildren<ChatRoomOrganItemWidget *>()) {
            if (!organ->complainButton()->isHidden())
                names << organ->organName();
        }
        return names;
    };
    ChatRoomWidget panel;
    panel.setSessionId(room);
    // Rows built before the group's members are known offer nothing.
    QVERIFY(complainable(panel).isEmpty());
    // Membership is asked of the class and not of this panel. Its arrival does not alter the rows
    // already built, so they are refreshed by hand afterwards.
    QTRY_VERIFY(ChatRoomWidget::isBusiGroupMember(7));
    panel.refreshMembers(room);
    // Not the own company, not one outside the group, not individual users.
    // (Rows of an earlier build go once their deletion is processed.)
    QTRY_COMPARE(complainable(panel), QStringList{QStringLiteral("Beta配件")});
    QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/gis013")).first().value("grpId").toInt(), 15);
}

// The chat page creates its own panel but gives it the session only when the page reports that it
// is ready. The case calls that step directly, without loading a page, and then expects the panel
// to show the room and its two members.
void tst_ChatRoomWidget::chatPageHandsSessionToPanel()
{
    ChatSession *room = makeRoom(kRoom, {"100", "201"}, {"201"});
    CChatViewBase page(nullptr, kRoom);
    auto *panel = page.findChild<ChatRoomWidget *>();
    QVERIFY(panel);
    page.onInitCompleted(room);
    QCOMPARE(panel->sessionId(), kRoom);
    QCOMPARE(titleOf(*panel), QStringLiteral("聊天成员(2)"));
}

QTEST_MAIN(tst_ChatRoomWidget)
#include "tst_ChatRoomWidget.moc"
