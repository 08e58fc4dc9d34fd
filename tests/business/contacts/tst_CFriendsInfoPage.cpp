/*
 * Tests CFriendsInfoPage, which joins the list of entries on one side with a stack of pages on the
 * other, against a fake JSON service. InitFriendsPage() reads the groups, an entry is checked
 * according to the login, and the page opened for it reads its own lists and reports its count
 * back to the entry's name. The tests follow that path and its disturbances: failed or late reads,
 * searches, push notices and UI events. Entry 1 is the page for new friends, 3 the managed groups,
 * and 31 to 33 are groups from the reply. init() restores login, stored groups and routes before
 * each test.
 */
#include "business/contacts/CFriendsInfoPage.h"

#include "business/contacts/CFriendGroupItem.h"
#include "business/contacts/CFriendGroupPage.h"
#include "business/contacts/CFriendsList.h"
#include "business/contacts/CNewFriendPage.h"
#include "business/contacts/COfflineButtonWidget.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/widgets/CListItemWidget.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace KXContactsTestRig;

namespace {

const QString kGroups = QStringLiteral("/trv2/ogs008");
const QString kMembers = QStringLiteral("/trv2/ogs009");
const QString kOffline = QStringLiteral("/trv2/cim006");
const QString kDelete = QStringLiteral("/trv2/cim005");
const QString kListSearch = QStringLiteral("/trv2/sps002");
const QString kFind = QStringLiteral("/trv2/ofm030");
const QString kAdd = QStringLiteral("/trv2/ofm038");

// The order matters: 32 stands first, and the staff login is expected to open the first group of
// the reply, not the one with the lowest id.
const QList<OrganGroups> kReplyGroups{group(32, QStringLiteral("供应商"), QStringLiteral("GYS")),
                                      group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                                      group(33, QStringLiteral("同行"), QStringLiteral("TH"))};

// Builds a search result with one organisation per id, named after it.
QString searchReply(const QList<int> &ids)
{
    QJsonArray organs;
    for (int id : ids)
        organs.append(QJsonObject{{"id", id}, {"organName", QStringLiteral("企业%1").arg(id)}});
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"organs", organs}});
}

// Ids of the live search's hits in the order shown. The cast is not checked, so this may be called
// only while the rows are CListItemWidget rows.
QStringList listResults(CFriendsList *list)
{
    QStringList ids;
    QTreeWidget *tree = list->searchTree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        ids << qobject_cast<CListItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0))->id();
    return ids;
}

// The name is the second label among the entry's direct children, so this depends on the order in
// which they were created. The entry must exist; a null one would be dereferenced.
QString entryName(CFriendsList *list, int id)
{
    return list->entry(id)->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).value(1)->text();
}

} // namespace

class tst_CFriendsInfoPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstLoadPicksEntry_data();
    void firstLoadPicksEntry();
    void failedGroupsReadSaysSoInPlace_data();
    void failedGroupsReadSaysSoInPlace();
    void earlierFailedGroupsReadLeavesTheNewerList();
    void friendRequestsShowWhileGroupsAreRead_data();
    void friendRequestsShowWhileGroupsAreRead();
    void customerGroupOpensOnOfflineTab();
    void offlineCustomerDeletedAfterConfirmation();
    void liveSearchOpensOrganPage();
    void friendAddedThroughChooserReloadsGroups();
    void pushNotices();
    void pageEventsReachTheCustomerGroup();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Held by pointer so that init() can replace it and every test starts with no recorded calls
    // and default answers.
    std::unique_ptr<KXRecordingWindows> m_windows;
};

void tst_CFriendsInfoPage::initTestCase()
{
    start(m_dir, m_fake);
}

void tst_CFriendsInfoPage::init()
{
    // Destroys the old recorder before the new one is built. With the assignment alone, the new
    // one would be constructed while the old one still exists.
    m_windows.reset();
    m_windows = std::make_unique<KXRecordingWindows>();
    // Some tests log in as staff, so the main account is set again here. The stored groups are
    // emptied too, which leaves the service's reply as their source.
    setLogin(QStringLiteral("4"), 1, QString());
    storeGroups({});
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), groupsResult(kReplyGroups))));
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({601, 602}), 2)));
    // Friends and offline customers add up to 2 + 14 = 16, the number that the group names show in
    // several tests.
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({7, 3}), 14)));
    QVERIFY(m_fake.reset());
}

// Which entry opens depends on the account: the main account and the manager start with the new
// friends, other staff with a group, or with nothing if there is none.
void tst_CFriendsInfoPage::firstLoadPicksEntry_data()
{
    QTest::addColumn<int>("isMain");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("groupsInReply");
    QTest::addColumn<int>("entry"); // -1: nothing opened

    QTest::newRow("main account") << 1 << "0" << true << 1;
    QTest::newRow("manager") << 0 << "1" << true << 1;
    QTest::newRow("staff: first group of the reply") << 0 << "2" << true << 32;
    QTest::newRow("staff, no groups") << 0 << "2" << false << -1;
}

void tst_CFriendsInfoPage::firstLoadPicksEntry()
{
    QFETCH(int, isMain);
    QFETCH(QString, position);
    QFETCH(bool, groupsInReply);
    QFETCH(int, entry);

    setLogin(QStringLiteral("4"), isMain, position);
    if (!groupsInReply)
        QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                                KXApiTestTools::reply(QStringLiteral("200"), groupsResult({}))));
    CFriendsInfoPage page;
    QSignalSpy applyCount(&page, &CFriendsInfoPage::sgUpdateFriendApplyCount);
    page.InitFriendsPage();
    settle();

    // The -1 from the last data row is also what the list returns when nothing is checked.
    QCOMPARE(page.friendsList()->checkedItem(), entry);
    if (entry == 1) {
        QCOMPARE(page.stack()->currentWidget(), page.newFriendPage());
        QCOMPARE(applyCount.count(), 1);
        QCOMPARE(applyCount.at(0), QVariantList({false, 0}));
    } else if (entry > 0) {
        QCOMPARE(page.stack()->currentWidget(), page.groupPage());
        QCOMPARE(page.groupPage()->groupId(), entry);
        // value(0) gives an empty map if nothing was sent, so the check fails with 0 instead of
        // reading past the end.
        QCOMPARE(KXApiTestTools::sentParams(m_fake, kMembers).value(0).value("groupID").toInt(), entry);
        QCOMPARE(entryName(page.friendsList(), 32), QStringLiteral("供应商 (16)"));
    } else {
        // With no entry to open, no page is created at all, and consequently no members are
        // requested.
        QCOMPARE(page.stack()->count(), 0);
        QCOMPARE(m_fake.requests(kMembers).size(), 0);
    }
}

void tst_CFriendsInfoPage::failedGroupsReadSaysSoInPlace_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<bool>("staff");      // no right to 添加好友: nothing is checked
    QTest::addColumn<bool>("byTheLink");  // read again by the line's link, else by opening the tab again
    QTest::addColumn<QString>("text");

    // A hanging, a reset and a closed connection all end in this text; only a reply that refuses
    // brings the service's own message.
    const QString silent = QStringLiteral("好友分组加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer, link") << KXJsonApiFake::Hang << false << true << silent;
    QTest::newRow("connection reset, opened again") << KXJsonApiFake::Refuse << false << false << silent;
    QTest::newRow("connection closed, staff, link") << KXJsonApiFake::Close << true << true << silent;
    QTest::newRow("refused, staff, opened again") << KXJsonApiFake::Json << true << false
                                                  << QStringLiteral("好友分组加载失败：无权查看");
}

// The tab opened for the first time with the service not answering: the
// list says where its groups belong that they could not be read (no box),
// the right side shows the checked entry's page or none, never another
// entry's page, and a second read fills the list.
void tst_CFriendsInfoPage::failedGroupsReadSaysSoInPlace()
{
    QFETCH(QString, behaviour);
    QFETCH(bool, staff);
    QFETCH(bool, byTheLink);
    QFETCH(QString, text);

    setLogin(QStringLiteral("4"), staff ? 0 : 1, staff ? QStringLiteral("2") : QString());
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_fake.setRoute(kGroups, behaviour, refused(QStringLiteral("无权查看")), 5));
    CFriendsInfoPage page;
    page.resize(1015, 709);
    // The visibility checks below also depend on this, as isVisible() is false for any child of a
    // window not shown.
    page.show(); // as the main window shows the tab before it loads it
    page.InitFriendsPage();
    settle();

    CFriendsList *list = page.friendsList();
    QCOMPARE(list->checkedItem(), staff ? -1 : 1);
    // Staff have nothing checked yet, so the stack must be empty and its current widget null.
    QWidget *shown = staff ? nullptr : page.newFriendPage();
    QCOMPARE(page.stack()->currentWidget(), shown);
    CReadFailedLine *line = list->groupsFailedLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), text);
    // No entry may be made up for a group that was not read.
    QVERIFY(!list->entry(31));
    QCOMPARE(boxes.texts, QStringList());

    // Both ways of reading again, the link and reopening the tab, must cost exactly one request
    // more than so far.
    const int asked = m_fake.requests(kGroups).size();
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), groupsResult(kReplyGroups))));
    if (byTheLink)
        line->retryButton()->click();
    else
        page.InitFriendsPage();
    settle();
    QCOMPARE(m_fake.requests(kGroups).size(), asked + 1);
    QVERIFY(!line->isVisible());
    for (int id : {31, 32, 33})
        QVERIFY(list->entry(id) && list->entry(id)->isVisible());
    // The staff's first group is opened, and counted by its page.
    QCOMPARE(entryName(list, 32), staff ? QStringLiteral("供应商 (16)") : QStringLiteral("供应商"));
    // For staff the successful read now opens group 32, and its page adds the 16. For the main
    // account the page for new friends stays, so no group page counts anything and the name has no
    // number.
    shown = staff ? static_cast<QWidget *>(page.groupPage()) : page.newFriendPage();
    QCOMPARE(page.stack()->currentWidget(), shown);
    QCOMPARE(boxes.texts, QStringList());
}

// Only the latest groups read counts: an earlier one that fails after a
// later one brought the list neither covers the list with its failure nor
// moves the page.
void tst_CFriendsInfoPage::earlierFailedGroupsReadLeavesTheNewerList()
{
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt once;
    // The first read is held and will fail in the end; the second, sent after the route is
    // changed, succeeds at once.
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Hold, refused(QStringLiteral("系统繁忙"))));
    CFriendsInfoPage page;
    page.resize(1015, 709);
    page.show();
    page.InitFriendsPage();
    // Makes sure that the first request is the one held; changing the route earlier could let it
    // succeed.
    QTRY_COMPARE(m_fake.requests(kGroups).size(), 1);
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), groupsResult(kReplyGroups))));
    page.InitFriendsPage();
    CFriendsList *list = page.friendsList();
    QTRY_VERIFY(list->entry(31));
    // Remembered before the old request is released, to show afterwards that its failure did not
    // switch the page.
    QWidget *shown = page.stack()->currentWidget();

    // Now the older request fails, after the newer one has filled the list.
    QVERIFY(m_fake.release(kGroups));
    settle();
    QCOMPARE(m_fake.requests(kGroups).size(), 2);
    QVERIFY(!list->groupsFailedLine()->isVisible());
    for (int id : {31, 32, 33})
        QVERIFY(list->entry(id) && list->entry(id)->isVisible());
    QCOMPARE(page.stack()->currentWidget(), shown);
    QCOMPARE(boxes.texts, QStringList());
}

// The page that needs no groups shows while the service has not answered
// for them, and stays when they come, or fail.
void tst_CFriendsInfoPage::friendRequestsShowWhileGroupsAreRead_data()
{
    QTest::addColumn<bool>("groupsRead");
    QTest::newRow("groups answered") << true;
    QTest::newRow("groups refused") << false;
}

void tst_CFriendsInfoPage::friendRequestsShowWhileGroupsAreRead()
{
    QFETCH(bool, groupsRead);

    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kGroups, KXJsonApiFake::Hold,
                            groupsRead ? KXApiTestTools::reply(QStringLiteral("200"), groupsResult(kReplyGroups))
                                       : refused(QStringLiteral("系统繁忙"))));
    CFriendsInfoPage page;
    page.resize(1015, 709);
    page.show();
    page.InitFriendsPage();
    QTRY_COMPARE(m_fake.requests(kGroups).size(), 1);
    // The page has to appear while the groups' reply is still held, so this would time out if it
    // waited for them.
    QTRY_VERIFY(page.newFriendPage());
    QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget *>(page.newFriendPage()));
    QVERIFY(page.newFriendPage()->isVisible());
    QCOMPARE(page.friendsList()->checkedItem(), 1);

    QVERIFY(m_fake.release(kGroups));
    settle();
    QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget *>(page.newFriendPage()));
    // A refusal shows the failure line in the list and leaves the page beside it alone.
    QCOMPARE(page.friendsList()->groupsFailedLine()->isVisible(), !groupsRead);
}

// Passing true makes the load open group 31 on its offline tab, although this login would
// otherwise start with entry 1.
void tst_CFriendsInfoPage::customerGroupOpensOnOfflineTab()
{
    CFriendsInfoPage page;
    page.InitFriendsPage(true);
    settle();

    CFriendGroupPage *group = page.groupPage();
    QCOMPARE(page.friendsList()->checkedItem(), 31);
    // The list must accept input again once the load is finished.
    QVERIFY(page.friendsList()->isEnabled());
    QCOMPARE(group->form().stackedWidget->currentIndex(), 1);
    QCOMPARE(group->form().pushButtonOffline->text(), QStringLiteral("线下客户 (14)"));
    QCOMPARE(group->form().pushButtonFriends->text(), QStringLiteral("客户 (2)"));
    QVERIFY(!group->pageWidget()->isHidden());
    // 14 offline customers need two pages, though the reply holds only two rows.
    QCOMPARE(group->pageWidget()->pageCount(), 2);
    // The reply sends 7 before 3; the table sorts by id, so 3 is on top.
    QCOMPARE(group->form().tableWidget->item(0, 0)->text(), QStringLiteral("线下3"));
    // Both lists count towards the entry: 2 friends and 14 offline customers.
    QCOMPARE(entryName(page.friendsList(), 31), QStringLiteral("客户 (16)"));

    // The flag is used once: the next load opens the group on its friends tab.
    page.InitFriendsPage();
    settle();
    QCOMPARE(group->form().stackedWidget->currentIndex(), 0);
    QVERIFY(group->form().pushButtonFriends->isChecked());
}

// Follows a delete from the button in the table to the number in the list's entry.
void tst_CFriendsInfoPage::offlineCustomerDeletedAfterConfirmation()
{
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kDelete, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    CFriendsInfoPage page;
    page.InitFriendsPage(true);
    settle();
    // Row 1 holds id 7, because the rows are sorted by id; this is the id expected in the delete
    // request below.
    auto *cell = qobject_cast<COfflineButtonWidget *>(page.groupPage()->form().tableWidget->cellWidget(1, 6));
    QVERIFY(cell);
    // Set before the click, so the reload after the delete finds one customer fewer.
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({3}), 13)));
    // The last button found in the cell is the one that deletes, so a button added after it would
    // break this test.
    cell->findChildren<QPushButton *>().last()->click(); // "删除"
    settle();
    QCOMPARE(boxes.texts, QStringList({"确定删除当前线下机构？"}));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDelete).value(0).value("id").toInt(), 7);
    QCOMPARE(m_fake.requests(kOffline).size(), 2);
    QCOMPARE(page.groupPage()->form().tableWidget->rowCount(), 1);
    // 2 friends and the new total of 13 offline customers.
    QCOMPARE(entryName(page.friendsList(), 31), QStringLiteral("客户 (15)"));
}

void tst_CFriendsInfoPage::liveSearchOpensOrganPage()
{
    CFriendsInfoPage page;
    page.InitFriendsPage();
    settle();
    CFriendsList *list = page.friendsList();

    QVERIFY(m_fake.setRoute(kListSearch, KXJsonApiFake::Hang, searchReply({701}), 1));
    list->searchBox()->setText(QStringLiteral("顺"));
    // The slow search has to be on its way before the route changes, or both searches would be
    // answered at once.
    QTRY_COMPARE(m_fake.requests(kListSearch).size(), 1);
    QVERIFY(m_fake.setRoute(kListSearch, KXJsonApiFake::Json, searchReply({702, 703})));
    list->searchBox()->setText(QStringLiteral("顺达"));
    settle(); // the slow answer to "顺" arrives last and is dropped
    QCOMPARE(listResults(list), QStringList({"702", "703"}));

    QTreeWidget *tree = list->searchTree();
    // Emitted by hand in place of a mouse click. The second hit is used, so that opening simply
    // the first one would be noticed.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    auto *organPage = qobject_cast<KXContactsTestPage *>(page.organPage());
    QVERIFY(organPage);
    QCOMPARE(page.stack()->currentWidget(), organPage);
    // One load, with 0 for the group and 703 for the organisation: a search hit is opened without
    // a group.
    QCOMPARE(organPage->organLoads, (QList<QPair<int, int>>{{0, 703}}));
    // Opening a hit leaves the checked entry as it was.
    QCOMPARE(list->checkedItem(), 1);

    // Going back from it leaves the search instead of opening an entry.
    emit organPage->sgJumpGroupPage(0);
    QVERIFY(!list->isSearching());
    QCOMPARE(list->searchBox()->text(), QString());
}

void tst_CFriendsInfoPage::friendAddedThroughChooserReloadsGroups()
{
    KXBoxAnswerer boxes;
    // The recorder returns this as the group picked in the chooser; it must turn up as "groupId"
    // in the request that adds the friend.
    m_windows->chosenGroup = 31;
    QVERIFY(m_fake.setRoute(kAdd, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    QVERIFY(m_fake.setRoute(kFind, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{"list", QJsonArray{QJsonObject{
                                                                               {"organID", 801},
                                                                               {"organName", "新朋友"},
                                                                               {"status", 1}}}}})));
    CFriendsInfoPage page;
    page.InitFriendsPage();
    settle();
    CNewFriendPage *newFriends = page.newFriendPage();
    QVERIFY(newFriends);
    newFriends->searchBox()->setText(QStringLiteral("新朋友"));
    newFriends->on_pushButtonSearch_clicked();
    settle();
    QTreeWidget *rows = newFriends->resultTree();
    QCOMPARE(rows->topLevelItemCount(), 1);
    // The hit's first button is the one that adds the friend.
    rows->itemWidget(rows->topLevelItem(0), 0)->findChild<QPushButton *>()->click();
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kAdd).value(0).value("groupId").toInt(), 31);
    // The second read is caused by the successful add, and it must not take the user away from the
    // search result.
    QCOMPARE(m_fake.requests(kGroups).size(), 2);
    QCOMPARE(page.stack()->currentWidget(), newFriends);
}

void tst_CFriendsInfoPage::pushNotices()
{
    CFriendsInfoPage page;
    page.InitFriendsPage();
    settle();
    page.OnItemClicked(3);
    auto *managed = qobject_cast<KXContactsTestPage *>(page.businessGroupsPage(0));
    QVERIFY(managed);
    QCOMPARE(managed->refreshes, 1);
    // The page names its entry and the count; the list puts the number behind the name.
    emit managed->sgUpdateCount(3, 2);
    QCOMPARE(entryName(page.friendsList(), 3), QStringLiteral("我管理的群 (2)"));

    PushMessage notice;
    // This type does not read the groups again, so the number of requests is still 1. Type 5004
    // below does, and makes it 2.
    notice.busiType = QStringLiteral("5002");
    page.on_pushMessage(notice);
    settle();
    QCOMPARE(m_fake.requests(kGroups).size(), 1);
    notice.busiType = QStringLiteral("5004");
    page.on_pushMessage(notice);
    settle();
    QCOMPARE(m_fake.requests(kGroups).size(), 2);
    QCOMPARE(managed->refreshes, 3); // refreshed by the notice and by reopening entry 3
}

// UI events 1015 and 1016 act on the customer group: 1015 reloads its offline list if it is the
// one shown, 1016 opens it on the offline tab.
void tst_CFriendsInfoPage::pageEventsReachTheCustomerGroup()
{
    CFriendsInfoPage page;
    page.InitFriendsPage();
    settle();
    // Without a group page the event must neither fail nor create one.
    EventMessageReceiver::instance()->notifyUIEvent(1016, KXEventMessage()); // no group page yet
    settle();
    QVERIFY(!page.groupPage());

    page.OnItemClicked(33);
    settle();
    // Clears the record in the middle of the test, so the counts below start from zero; the routes
    // stay in force.
    QVERIFY(m_fake.reset());
    EventMessageReceiver::instance()->notifyUIEvent(1015, KXEventMessage()); // not a customer group
    settle();
    QCOMPARE(m_fake.requests(kOffline).size(), 0);

    // Switches the existing page from group 33 to 31, which reads the offline list once.
    EventMessageReceiver::instance()->notifyUIEvent(1016, KXEventMessage());
    settle();
    QCOMPARE(page.groupPage()->groupId(), 31);
    QCOMPARE(page.groupPage()->form().stackedWidget->currentIndex(), 1);
    QCOMPARE(page.friendsList()->checkedItem(), 33); // the list keeps its entry
    EventMessageReceiver::instance()->notifyUIEvent(1015, KXEventMessage());
    settle();
    // One read from opening the group and one from the second 1015, which now finds a customer
    // group on display.
    QCOMPARE(m_fake.requests(kOffline).size(), 2);
}

QTEST_MAIN(tst_CFriendsInfoPage)
#include "tst_CFriendsInfoPage.moc"
