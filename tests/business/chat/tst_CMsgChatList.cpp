/*
 * Checks which conversations the chat list shows, how it orders and searches them, and how rows,
 * unread count and menu follow sessions, events and notices. The rig's addSession files a session,
 * a CMsgChatList built afterwards takes it up, and visibleRows gives the shown rows from top to
 * bottom for comparison. Sessions live in a store reached through ChatSession and outlast a single
 * list, so each case starts from a reset. A closed state is set on the session first and reaches
 * the row only with a later event, so tests look at both. Posted messages arrive through events
 * too and have to be waited for.
 */
#include "business/chat/CMsgChatList.h"
#include "business/conversation/ListedSessions.h"

#include "business/conversation/ChatSession.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXMessage.h"
#include "platform/core/KXPlatformEvent.h"
#include "platform/services/KXConfiger.h"
#include "tests/business/chat/KXChatListTestRig.h"
#include "ui/CKXList.h"
#include "ui/CKXListItem.h"

#include <QMenu>
#include <QtTest>

// Which sessions the conversation list shows and in what order, its search,
// unread count, events, pushed notices, menu and row lookup.
class tst_CMsgChatList : public QObject, private KXChatListTestRig
{
    Q_OBJECT
private slots:
    // The rig is a private second base and supplies setUp, resetCase and finishCase. QObject has
    // to stay the first base, since moc requires it.
    void initTestCase();
    void init();
    void cleanup();
    void listedSessions_data();
    void listedSessions();
    void orderStickThenRecency();
    void unreadTotal();
    void search_data();
    void search();
    void sessionStateEvents_data();
    void sessionStateEvents();
    void newMessageReopensUnlessOwn();
    void sessionAddedAndShown();
    void pushRows();
    void closeCurrentSession();
    void contextMenu();
    void unknownSessionsFiledOnce();
    void snapshotProvider();
    void rowLookupFollowsTheList();
};

void tst_CMsgChatList::initTestCase()
{
    setUp();
}

// QtTest runs this before each test function and each data row. The cases use the same
// conversation IDs again and again, so what an earlier one filed must not be there any more.
void tst_CMsgChatList::init()
{
    resetCase();
}

void tst_CMsgChatList::cleanup()
{
    finishCase();
}

void tst_CMsgChatList::listedSessions_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("subType");
    QTest::addColumn<bool>("singleGroup");
    QTest::addColumn<bool>("listed");

    const QString room = QStringLiteral("tev_1_r1") + kDomain;
    QTest::newRow("organisation chat") << organId(1) << false << 0 << false << true;
    QTest::newRow("closed organisation chat") << organId(1) << true << 0 << false << false;
    QTest::newRow("room") << room << false << 0 << false << true;
    QTest::newRow("group room") << QStringLiteral("tev_3_9_r2") + kDomain << false << 0 << false << true;
    QTest::newRow("union chat") << QStringLiteral("union_9_12_7_5_30") + kDomain << false << 0 << false << true;
    // The kind of a room is read from its ID. One that fits no known pattern gets no row, though
    // its session exists.
    QTest::newRow("unclassified room") << QStringLiteral("plain") + kDomain << false << 0 << false << false;
    // The next four rows form a pair of opposites: the plain service room is listed only with a
    // single group set, the group service room only without one.
    QTest::newRow("service room") << QStringLiteral("tev_0_s1") + kDomain << false << 0 << false << false;
    QTest::newRow("service room, single group") << QStringLiteral("tev_0_s1") + kDomain << false << 0 << true << true;
    QTest::newRow("group service room") << QStringLiteral("tev_4_9_s2") + kDomain << false << 0 << false << true;
    QTest::newRow("group service room, single group") << QStringLiteral("tev_4_9_s2") + kDomain << false << 0 << true
                                                      << false;
    // A notice conversation needs its kind as the subtype; with 0 it is not listed.
    QTest::newRow("notices of a kind") << QStringLiteral("pushSession_100") << false << 100 << false << true;
    QTest::newRow("notices without kind") << QStringLiteral("pushSession_x") << false << 0 << false << false;
}

void tst_CMsgChatList::listedSessions()
{
    QFETCH(QString, id);
    QFETCH(bool, hidden);
    QFETCH(int, subType);
    QFETCH(bool, singleGroup);
    QFETCH(bool, listed);
    // Set in both cases and not only when wanted, because the configuration object is shared. It
    // comes before the list is built, as the list decides on its rows while loading.
    KXConfiger::instance()->setSingleGroup(singleGroup ? QStringLiteral("9") : QString());
    addSession(id, 1000, hidden, subType);
    CMsgChatList list;
    QCOMPARE(list.findSessionItem(id) != nullptr, listed);
}

void tst_CMsgChatList::orderStickThenRecency()
{
    addSession(organId(1), 1700000001000);
    addSession(organId(2), 1700000003000);
    addSession(organId(3), 1700000002000);
    CMsgChatList list;
    // The times end in 1000, 3000 and 2000 for conversations 1, 2 and 3, so the latest first gives
    // 2, 3, 1. The #4 entry stays in front of them through every step of this test.
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(3), organId(1)}));

    // Pinned rows go under the fixed rows, the latest pinned first.
    for (int n : {1, 3}) {
        // Pinning acts on the current row, so the row has to be made current first. Pinning 1 and
        // then 3 puts 3 on top.
        list.list()->setCurrentItem(list.findSessionItem(organId(n)));
        list.OnSetStick();
    }
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(3), organId(1), organId(2)}));
    list.list()->setCurrentItem(list.findSessionItem(organId(3)));
    list.OnCancelStick();
    // Conversation 3 loses its pin and goes back to its place by time, behind 2 and not in front
    // of it. Only 1 is still pinned.
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1), organId(2), organId(3)}));

    // Activity moves a row to the top of the unpinned rows only.
    list.list()->setListItemMsgTop(list.list()->row(list.findSessionItem(organId(3))));
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1), organId(3), organId(2)}));
}

void tst_CMsgChatList::unreadTotal()
{
    addSession(organId(1), 3000, false, 0, 2);
    addSession(organId(2), 2000, false, 0, 5);
    addSession(organId(3), 1000, true, 0, 7); // closed: not counted
    addSession(QStringLiteral("pushSession_300"), 500, false, 300, 1);
    CMsgChatList list;
    // The open rows hold 2 + 5 + 1 = 8. The 7 of the closed conversation stay out.
    QCOMPARE(list.getTotalUnreadCount(), 8);
    list.findSessionItem(organId(2))->setHidden(true); // hidden by a search
    // The count goes by visible rows: without the 5 of the hidden row, 2 + 1 = 3 remain.
    QCOMPARE(list.getTotalUnreadCount(), 3);
}

void tst_CMsgChatList::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // Sessions: 1 "Alpha Parts" / abbreviation "north" / union "east";
    // 2 "beta" / "alpha depot"; 3 closed "alpha"; notices "系统消息".
    const QString notices = QStringLiteral("pushSession_300");
    QTest::newRow("nothing typed") << QString() << QStringList({organId(1), organId(2), notices});
    QTest::newRow("one word in two names") << "alpha" << QStringList({organId(1), organId(2)});
    QTest::newRow("upper case finds lower") << "BETA" << QStringList({organId(2)});
    // The words have to be found in one and the same text. "alpha parts" is within the name, while
    // "north" and "east" are in two different fields of conversation 1, so the next row finds
    // nothing.
    QTest::newRow("two words in one text") << "alpha parts" << QStringList({organId(1)});
    QTest::newRow("two words in two texts") << "north east" << QStringList();
    QTest::newRow("abbreviation") << "depot" << QStringList({organId(2)});
    QTest::newRow("union name") << "east" << QStringList({organId(1)});
    QTest::newRow("notice title") << "系统" << QStringList({notices});
    // Read as a regular expression, this would match "Alpha Parts" and others. It is taken
    // literally, and no name contains it.
    QTest::newRow("pattern characters are text") << "a.*" << QStringList();
    QTest::newRow("trailing space") << "beta " << QStringList({organId(2)});
}

void tst_CMsgChatList::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    ChatSession *first = addSession(organId(1), 3000);
    first->setName(QStringLiteral("Alpha Parts"));
    first->setOrganShotName(QStringLiteral("north"));
    first->setUnionName(QStringLiteral("east"));
    ChatSession *second = addSession(organId(2), 2000);
    second->setName(QStringLiteral("beta"));
    second->setOrganShotName(QStringLiteral("alpha depot"));
    addSession(organId(3), 1000)->setName(QStringLiteral("alpha"));
    addSession(QStringLiteral("pushSession_300"), 500, false, 300);
    CMsgChatList list;
    // Closed only after the list was built, so conversation 3 does have a row. A search for
    // "alpha" must still not bring it back.
    ChatSession::getSession(organId(3))->setIsHidden(true);
    // Searching for something absent first hides the rows, so the second search has to show them
    // again. It also makes the row with nothing typed work, as a line edit reports a change only
    // when its text really differs.
    list.searchEdit()->setText(QStringLiteral("zzz"));
    list.searchEdit()->setText(text);
    QStringList rows = visibleRows(list);
    rows.removeAll(QStringLiteral("#4"));
    QCOMPARE(rows, shown);
}

void tst_CMsgChatList::sessionStateEvents_data()
{
    QTest::addColumn<uint>("event");
    QTest::newRow("message updated") << uint(KXPlatformEvent::MessageUpdated);
    QTest::newRow("name changed") << uint(KXPlatformEvent::SessionNameChanged);
    QTest::newRow("members changed") << uint(KXPlatformEvent::SessionMembersChanged);
    QTest::newRow("session updated") << uint(KXPlatformEvent::SessionDataChanged);
}

void tst_CMsgChatList::sessionStateEvents()
{
    QFETCH(uint, event);
    ChatSession *session = addSession(organId(1), 1000);
    CMsgChatList list;
    // Only the session changes here. The row stays visible until an event names this conversation,
    // and one with an unknown ID must leave it alone.
    session->setIsHidden(true);
    KXEventMessage message;
    message.setID(QStringLiteral("unknown"));
    list.onEventMessage(event, message);
    QVERIFY(!list.findSessionItem(organId(1))->isHidden());
    message.setID(organId(1));
    list.onEventMessage(event, message);
    QVERIFY(list.findSessionItem(organId(1))->isHidden());
}

void tst_CMsgChatList::newMessageReopensUnlessOwn()
{
    addSession(organId(1), 2000);
    ChatSession *closed = addSession(organId(2), 1000, true);
    const QString unclassified = QStringLiteral("plain") + kDomain;
    addSession(unclassified, 500);
    CMsgChatList list;
    QSignalSpy unread(&list, &CMsgChatList::sg_notifyMsgNumber);
    // A conversation already closed when the list loads has no row at all, unlike one closed
    // later, whose row is only hidden.
    QVERIFY(!list.findSessionItem(organId(2)));

    const auto post = [](const QString &id, const QString &sessionId, const QString &sender) {
        KXMessage message;
        message.setID(id);
        message.setSessionId(sessionId);
        message.setSenderId(sender);
        context()->OnAddMessage(message, true);
    };
    // Sent by the user from another client: stays closed. The events arrive
    // in order, so once the next one is handled this one was too.
    // A room of no known kind gets no row either.
    post(QStringLiteral("m-own"), organId(2), QStringLiteral("100"));
    post(QStringLiteral("m-unclassified"), unclassified, QStringLiteral("201"));
    post(QStringLiteral("m-marker"), organId(1), QStringLiteral("201"));
    // One signal shows that the marker was handled and that the two messages before it raised
    // none.
    QTRY_COMPARE(unread.size(), 1);
    QVERIFY(closed->isHidden());
    QVERIFY(!list.findSessionItem(organId(2)));
    QVERIFY(!list.findSessionItem(unclassified));

    post(QStringLiteral("m-other"), organId(2), QStringLiteral("201"));
    QTRY_COMPARE(unread.size(), 2);
    QVERIFY(!closed->isHidden());
    // Conversation 2 started with the older time, so it is the new message that puts it on top.
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(1)}));
    // One unread message from the marker and one from the last post; the user's own message adds
    // nothing.
    QCOMPARE(list.getTotalUnreadCount(), 2);
}

void tst_CMsgChatList::sessionAddedAndShown()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    QSignalSpy events(EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived);
    // Counts the SessionAdded events seen so far by the number in their first argument. qAsConst
    // keeps the loop from detaching the spy's list.
    const auto added = [&events] {
        int count = 0;
        for (const QList<QVariant> &event : qAsConst(events))
            count += event.first().toUInt() == KXPlatformEvent::SessionAdded;
        return count;
    };
    addSession(organId(2), 500);
    // Not listed: a customer-service room outside the single-group edition,
    // a room of no known kind, a closed conversation.
    addSession(QStringLiteral("tev_0_s1") + kDomain, 500);
    addSession(QStringLiteral("plain") + kDomain, 500);
    addSession(organId(3), 100, true);
    // Four conversations were added after the list was built, so four events have to pass before a
    // missing row proves anything. Conversation 2 then stands above 1 despite its older time of
    // 500.
    QTRY_COMPARE(added(), 4);
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(2), organId(1)}));
    QVERIFY(!list.findSessionItem(organId(3)));

    // Showing a conversation adds its row when missing, reopens it and
    // makes it current.
    QSignalSpy clicked(&list, &CMsgChatList::sg_chatItemClicked);
    KXEventMessage show;
    show.setID(organId(3));
    // This event is handled before the call returns, which is why the checks below do not wait.
    EventMessageReceiver::instance()->notifyUIEvent(IChatShell::ShowSession, show);
    QCOMPARE(clicked.size(), 1);
    CKXListItem *row = list.findSessionItem(organId(3));
    QVERIFY(row);
    QCOMPARE(clicked.first().first().value<CKXListItem *>(), row);
    QCOMPARE(list.currentListItem(), row);
    QVERIFY(!ChatSession::getSession(organId(3))->isHidden());
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(3), organId(2), organId(1)}));
}

void tst_CMsgChatList::pushRows()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    QSignalSpy unread(&list, &CMsgChatList::sg_notifyMsgNumber);
    PushMessage other;
    other.noticeType = 400;
    list.on_pushMessage(other);
    // A notice of kind 400 is announced for the unread number, yet it creates no row.
    QCOMPARE(unread.size(), 1);
    QCOMPARE(visibleRows(list), QStringList({"#4", organId(1)}));

    PushMessage system;
    system.noticeType = 300;
    // The first notice of kind 300 files its conversation in the store and puts the row above the
    // chats.
    list.on_pushMessage(system);
    QCOMPARE(unread.size(), 2);
    QVERIFY(ChatSession::getSession(QStringLiteral("pushSession_300")));
    QCOMPARE(visibleRows(list), QStringList({"#4", QStringLiteral("pushSession_300"), organId(1)}));

    // A closed notice conversation comes back with its next notice.
    ChatSession::getSession(QStringLiteral("pushSession_300"))->setIsHidden(true);
    // Session and row are both hidden by hand, because no event is sent that would carry the
    // closed state over to the row.
    list.findSessionItem(QStringLiteral("pushSession_300"))->setHidden(true);
    list.on_pushMessage(system);
    QVERIFY(!ChatSession::getSession(QStringLiteral("pushSession_300"))->isHidden());
    QCOMPARE(visibleRows(list), QStringList({"#4", QStringLiteral("pushSession_300"), organId(1)}));
}

void tst_CMsgChatList::closeCurrentSession()
{
    addSession(organId(1), 2000, false, 0, 4);
    addSession(organId(2), 1000, false, 0, 3);
    CMsgChatList list;
    QCOMPARE(list.getTotalUnreadCount(), 7);
    QSignalSpy closed(&list, &CMsgChatList::sg_closeSession);
    CKXListItem *row = list.findSessionItem(organId(1));
    list.list()->setCurrentItem(row);
    // Works on the current row. It announces the row, closes the session and sets its unread
    // number to 0 at once; the row itself disappears later.
    list.OnCloseSession();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().first().value<CKXListItem *>(), row);
    ChatSession *session = ChatSession::getSession(organId(1));
    QVERIFY(session->isHidden());
    QCOMPARE(session->getInc(), 0u);
    QTRY_VERIFY(row->isHidden()); // through the session-name event
    // Of the 4 + 3 = 7 unread messages at the start, those of the closed conversation are gone.
    QCOMPARE(list.getTotalUnreadCount(), 3);
}

void tst_CMsgChatList::contextMenu()
{
    addSession(organId(1), 1000);
    CMsgChatList list;
    list.show();
    // The menu is asked for at the middle of a row, and that position is dependable only after the
    // window has been shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    struct Case
    {
        CKXListItem *row;
        bool pinned;
        QStringList actions;
        int height;
    };
    CKXListItem *row = list.findSessionItem(organId(1));
    // The empty text in the middle is the separator. The heights come to 30 px for an entry with
    // text and nothing for the separator: 2 * 30 = 60. The service row has no menu.
    const QList<Case> cases = {
        {row, false, {QStringLiteral("置顶"), QString(), QStringLiteral("关闭会话")}, 60},
        {row, true, {QStringLiteral("取消置顶"), QString(), QStringLiteral("关闭会话")}, 60},
        {list.getServiceItem(), false, {}, 0},
    };
    for (const Case &c : cases) {
        if (c.pinned) {
            list.list()->setCurrentItem(c.row);
            list.OnSetStick();
        }
        list.OnCustomContextMenuRequested(list.list()->visualItemRect(c.row).center());
        auto *menu = list.findChild<QMenu *>();
        if (c.actions.isEmpty()) {
            QVERIFY(!menu);
            continue;
        }
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, c.actions);
        QCOMPARE(menu->size(), QSize(80, c.height));
        // The menu is a child of the list and outlives the call. Left in place, findChild would
        // return it again in the next round, and the check that the service row has none would
        // fail.
        delete menu;
    }
    list.addStickOrganItem();
    list.OnCustomContextMenuRequested(list.list()->visualItemRect(list.getStickOrganItem()).center());
    auto *menu = list.findChild<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QVERIFY(menu->actions().first()->isSeparator());
    // A separator and one entry give 1 * 30 = 30 px.
    QCOMPARE(menu->size(), QSize(80, 30));
    delete menu;
}

void tst_CMsgChatList::unknownSessionsFiledOnce()
{
    auto *known = addSession(organId(1), 1000);
    auto *fresh = new ChatSession;
    fresh->setID(organId(2));
    fresh->setLastTime(2000);
    auto *twin = new ChatSession;
    twin->setID(organId(2));
    CMsgChatList list;
    // The same new session comes twice, followed by another object with the same ID but no time
    // set. The stored time of 2000 shows that the first one was kept, and a session already filed
    // keeps its object.
    list.loadSessions({known, fresh, fresh, twin});
    ChatSession *stored = ChatSession::getSession(organId(2));
    QVERIFY(stored);
    QCOMPARE(stored->getLastTime(), quint64(2000));
    QCOMPARE(ChatSession::getSession(organId(1)), known);
}

void tst_CMsgChatList::snapshotProvider()
{
    addSession(organId(1), 3000);
    addSession(organId(2), 2000);
    addSession(QStringLiteral("pushSession_300"), 1000, false, 300);
    {
        // The block ends the list's life before the last check: a snapshot is on offer only while
        // a list exists.
        CMsgChatList list;
        QVERIFY(hasListedSessions());
        list.list()->setCurrentItem(list.findSessionItem(organId(2)));
        list.OnSetStick();
        // The leading colons are needed because the test class has a member function of the same
        // name. The result leaves out the pinned conversation 2 and the notices, so just
        // conversation 1 is left.
        const QList<ChatSession *> sessions = ::listedSessions();
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(sessions.first()->getID(), organId(1));
    }
    QVERIFY(!hasListedSessions());
}

// Rows are found through an index: a row taken out, deleted or given another
// conversation is never handed out for the old one.
void tst_CMsgChatList::rowLookupFollowsTheList()
{
    for (int n : {1, 2, 3})
        addSession(organId(n), 1700000000000 + n);
    CMsgChatList list;
    CKXListItem *first = list.findSessionItem(organId(1));
    QVERIFY(first);
    QCOMPARE(first->getSessionID(), organId(1));

    // Deleting an item takes it out of its list widget without any call to the list, so the index
    // has to notice this by itself.
    delete first;
    QVERIFY(!list.findSessionItem(organId(1)));

    // takeItem hands the item over to the caller, so it still exists when the lookup is checked
    // and has to be deleted here.
    QListWidgetItem *taken = list.list()->takeItem(list.list()->row(list.findSessionItem(organId(2))));
    QVERIFY(!list.findSessionItem(organId(2)));
    delete taken;

    CKXListItem *third = list.findSessionItem(organId(3));
    // The row stays in place and only its conversation changes. The lookup has to forget the old
    // ID and find the same row under the new one.
    third->setSessionID(organId(4));
    QVERIFY(!list.findSessionItem(organId(3)));
    QCOMPARE(list.findSessionItem(organId(4)), third);
    delete third;
    QVERIFY(!list.findSessionItem(organId(4)));
    QVERIFY(!list.findSessionItem(organId(3)));
}

QTEST_MAIN(tst_CMsgChatList)
#include "tst_CMsgChatList.moc"
