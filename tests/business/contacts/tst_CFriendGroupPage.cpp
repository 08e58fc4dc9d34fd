/*
 * Runs CFriendGroupPage against a fake JSON service and checks what the user would see, which
 * signals go out and which requests were sent. A test sets the reply of a path, builds a new page,
 * calls InitGroupPage with a group id and the tab to open on, lets the traffic finish with
 * settle(), and then compares widgets with the fake's record. Fake, login and stored groups are
 * shared by the tests, so init() puts the two list routes back and clears the record before each
 * one. Replies that must come late are held or delayed by the fake, and the tests wait until such
 * a request has arrived before they change the route.
 */
#include "business/contacts/CFriendGroupPage.h"

#include "business/api/ApiService.h"
#include "business/contacts/CGroupMemberItemWidget.h"
#include "business/contacts/AddOfflineOrgan.h"
#include "business/contacts/COfflineButtonWidget.h"
#include "business/contacts/KXContactsWindows.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/ApiServiceBase.h"
#include "business/widgets/QLightBoxWidget.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"
#include "tests/fixtures/KXTestEnv.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace KXContactsTestRig;

namespace {

// Request paths, used both to set the fake's reply and to look up what was sent: the friends list,
// the offline list, and the delete, save and area requests that belong to it. Only the first two
// are put back by init(); a test that needs another one sets its route itself.
const QString kMembers = QStringLiteral("/trv2/ogs009");
const QString kOffline = QStringLiteral("/trv2/cim006");
const QString kDelete = QStringLiteral("/trv2/cim005");
const QString kCreate = QStringLiteral("/trv2/cim001");
const QString kAreas = QStringLiteral("/lun/are001");

// Gives the data rows a real QList<int>. A braced list cannot stand to the right of <<, and the
// value's type must be the one declared for the column.
QList<int> ints(std::initializer_list<int> values)
{
    return QList<int>(values);
}

// Reads the ids from the row widgets in tree order, so a comparison with a list checks the order
// as well. A row whose widget is absent or of another class yields "?", which makes the comparison
// fail readably instead of crashing the test.
QStringList memberIds(const CFriendGroupPage &page)
{
    QStringList ids;
    QTreeWidget *tree = page.form().memberTreeWidget;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        auto *row = qobject_cast<CGroupMemberItemWidget *>(tree->itemWidget(tree->topLevelItem(i), 0));
        ids << (row ? row->organId() : QStringLiteral("?"));
    }
    return ids;
}

// Takes the text of column 0, row by row. A cell without an item adds an empty string, so the
// length of the result is still the table's row count.
QStringList offlineNames(const CFriendGroupPage &page)
{
    QStringList names;
    QTableWidget *table = page.form().tableWidget;
    for (int row = 0; row < table->rowCount(); ++row)
        names << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return names;
}

// The row's buttons sit in column 6. The result is null when the row does not exist or holds
// another widget, and the callers use it unchecked, so they must first have loaded a list with
// that row.
COfflineButtonWidget *offlineCell(const CFriendGroupPage &page, int row)
{
    return qobject_cast<COfflineButtonWidget *>(page.form().tableWidget->cellWidget(row, 6));
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase() once, init() before each
// test and again before each of its data rows. A slot ending in _data fills the table for the test
// of the same name.
class tst_CFriendGroupPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void otherGroupShowsFriendsOnly();
    void customerGroupOnOfflineTab_data();
    void customerGroupOnOfflineTab();
    void failedListReadSaysSoInPlace_data();
    void failedListReadSaysSoInPlace();
    void firstReadsGoOutTogether();
    void pagingKeepsFiltersAndSearchKeepsCounts();
    void membersReachDownToThePager();
    void emptyMembersOfferReset();
    void tagChoice();
    void memberRowOperations();
    void offlineRowOperations();
    void refusedDeleteIsReportedAndKeepsTable();
    void heldDeleteLeavesWindowLive();
    void offlineOpenerWaitsForTheSave();
    void replyForEarlierGroupIsDropped();
    void replyForEarlierPageIsDropped_data();
    void replyForEarlierPageIsDropped();

private:
    // Declared before m_fake and therefore destroyed after it, so the directory outlives the fake
    // that was started with it.
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

// Login and groups are set once and not restored by init(); a test that changed them would change
// the conditions of the tests after it.
void tst_CFriendGroupPage::initTestCase()
{
    start(m_dir, m_fake);
    setLogin(QStringLiteral("4"), 1, QString());
    // The tests rely on these ids: 31 has the offline tab and the price tags, 33 has neither. The
    // names come back as the text of the friends tab.
    storeGroups({group(31, QStringLiteral("客户"), QStringLiteral("KH")),
                 group(32, QStringLiteral("供应商"), QStringLiteral("GYS")),
                 group(33, QStringLiteral("同行"), QStringLiteral("TH"))});
}

// Both lists answer empty unless a test says otherwise. reset() clears the recorded requests,
// which lets the tests compare absolute numbers such as "one request", and it leaves the routes
// just set in force.
void tst_CFriendGroupPage::init()
{
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({}), 0)));
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({}), 0)));
    QVERIFY(m_fake.reset());
}

// A group without offline customers: one read of friends, no read of the offline list, and no sign
// of either the offline tab or the price tags.
void tst_CFriendGroupPage::otherGroupShowsFriendsOnly()
{
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({601, 602}), 2)));
    CFriendGroupPage page;
    QSignalSpy loading(&page, &CFriendGroupPage::sgLoadingFinished);
    QSignalSpy counts(&page, &CFriendGroupPage::sgUpdateGroupCount);
    page.InitGroupPage(33, false);
    // Asked before settle() because the loading page must already be up when InitGroupPage
    // returns, not only when the reply comes.
    QVERIFY(!page.loadingPage()->isHidden());
    settle();

    // One load gives two signals, false at its start and true at its end.
    QCOMPARE(loading.count(), 2);
    QCOMPARE(loading.at(0).at(0).toBool(), false);
    QCOMPARE(loading.at(1).at(0).toBool(), true);
    QVERIFY(page.loadingPage()->isHidden());
    QVERIFY(page.form().pushButtonOffline->isHidden());
    QVERIFY(page.form().widgetPriceTag->isHidden());
    // Hiding the tab would not be enough: the offline list must not be requested for this group at
    // all.
    QCOMPARE(m_fake.requests(kOffline).size(), 0);
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kMembers);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value("groupID").toInt(), 33);
    QCOMPARE(sent.at(0).value("queryLabel").toInt(), 1);
    // Without a keyword the parameter is left out, not sent as an empty string.
    QVERIFY(!sent.at(0).contains("queryKey"));
    QCOMPARE(memberIds(page), QStringList({"601", "602"}));
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("同行 (2)"));
    QCOMPARE(counts.count(), 1);
    // The signal carries the group id and the total of the reply, here 33 and 2; the same 2 stands
    // in the tab's text.
    QCOMPARE(counts.at(0), QVariantList({33, 2}));
    QVERIFY(page.pageWidget()->isHidden());
    // The search box's hint, cut short in the narrow box, is whole in its tip.
    QVERIFY(page.form().lineEdit->placeholderText().endsWith(QChar(0x2026)));
    QCOMPARE(page.form().lineEdit->toolTip(), QStringLiteral("企业名称/简称关键字、首字母、手机号搜索"));
}

void tst_CFriendGroupPage::customerGroupOnOfflineTab_data()
{
    // The ids in the order in which the service sends them; the column "rows" holds the order in
    // which the table must show them.
    QTest::addColumn<QList<int>>("offline");
    // The service's count of the whole list, which can be larger than the number of ids in the one
    // page it sends.
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("pages"); // 0: pager hidden

    // Sent as 9, 3, 5 and shown as 3, 5, 9. Three entries fit one page, so the pager stays hidden.
    QTest::newRow("three, listed by id") << ints({9, 3, 5}) << 3 << "线下客户 (3)"
                                         << QStringList({"线下3", "线下5", "线下9"}) << 0;
    // Ten rows of 12 in all make two pages, and the tab shows 12, not 10. The order is by number:
    // sorted as text, 线下10 would come right after 线下1.
    QTest::newRow("more than a page") << ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << 12 << "线下客户 (12)"
                                      << QStringList({"线下1", "线下2", "线下3", "线下4", "线下5", "线下6", "线下7",
                                                      "线下8", "线下9", "线下10"})
                                      << 2;
    // With a total of zero the tab shows its bare name, without "(0)".
    QTest::newRow("none") << ints({}) << 0 << "线下客户" << QStringList() << 0;
}

// Opens group 31 straight on its offline tab. The friends are read too, since their tab and the
// group's count need the 5.
void tst_CFriendGroupPage::customerGroupOnOfflineTab()
{
    QFETCH(QList<int>, offline);
    QFETCH(int, total);
    QFETCH(QString, tab);
    QFETCH(QStringList, rows);
    QFETCH(int, pages);

    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({1, 2, 3, 4, 5}), 5)));
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult(offline), total)));
    CFriendGroupPage page;
    QSignalSpy counts(&page, &CFriendGroupPage::sgUpdateGroupCount);
    page.InitGroupPage(31, true);
    settle();

    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, kOffline);
    QCOMPARE(sent.size(), 1);
    // The key is "groupId" in this request but "groupID" in the one for friends; the two are not
    // interchangeable.
    QCOMPARE(sent.at(0).value("groupId").toInt(), 31);
    QCOMPARE(page.form().stackedWidget->currentIndex(), 1);
    QVERIFY(page.form().pushButtonOffline->isChecked());
    QCOMPARE(page.form().pushButtonOffline->text(), tab);
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("客户 (5)"));
    // The group's count is the sum of both lists, for example 5 + 12 = 17. Only the last signal is
    // compared, so an earlier one with a partial sum would be allowed.
    QCOMPARE(counts.last(), QVariantList({31, 5 + total}));
    QCOMPARE(offlineNames(page), rows);
    // The "no data" area and the rows exclude each other.
    QCOMPARE(page.form().offlineNoData->isHidden(), !rows.isEmpty());
    QCOMPARE(page.pageWidget()->isHidden(), pages == 0);
    if (pages)
        QCOMPARE(page.pageWidget()->pageCount(), pages);
    // The buttons must be sorted along with the names: for 9, 3, 5 the first row's widget has to
    // carry 3, or an operation would hit another organisation. The guard is needed because an
    // empty list has no minimum to dereference and no cell in row 0.
    if (!rows.isEmpty())
        QCOMPARE(offlineCell(page, 0)->organId(), QString::number(*std::min_element(offline.begin(), offline.end())));
}

void tst_CFriendGroupPage::failedListReadSaysSoInPlace_data()
{
    QTest::addColumn<QString>("path");      // the list whose read fails
    QTest::addColumn<bool>("openedOnTab");  // the page opened on the offline tab, else the tab clicked
    // How the fake treats the request. A silent or broken connection leads to the page's own
    // wording, while a reply that refuses leads to the service's message.
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("text");

    // The tail shared by the rows without an answer; the name of the list is put in front of it.
    const QString silent = QStringLiteral("加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("offline, opened, no answer") << kOffline << true << KXJsonApiFake::Hang
                                                << QStringLiteral("线下客户") + silent;
    QTest::newRow("offline, tab, connection reset") << kOffline << false << KXJsonApiFake::Refuse
                                                    << QStringLiteral("线下客户") + silent;
    QTest::newRow("offline, tab, refused") << kOffline << false << KXJsonApiFake::Json
                                           << QStringLiteral("线下客户加载失败：无权查看");
    QTest::newRow("friends, opened, no answer") << kMembers << false << KXJsonApiFake::Hang
                                                << QStringLiteral("好友") + silent;
}

// With the service not answering, a tab says that its list could not be
// read, in place of "暂无搜索结果" (no box over the page), and its link
// reads the list again.
void tst_CFriendGroupPage::failedListReadSaysSoInPlace()
{
    QFETCH(QString, path);
    QFETCH(bool, openedOnTab);
    QFETCH(QString, behaviour);
    QFETCH(QString, text);

    // Collects the text of message boxes, so an empty list at the end proves that the failure was
    // not also reported in a box.
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    const bool offline = path == kOffline;
    // The refusal text is expected on screen only in the row that answers with Json; the others
    // must show the wording for a silent service.
    QVERIFY(m_fake.setRoute(path, behaviour, refused(QStringLiteral("无权查看")), 5));
    CFriendGroupPage page;
    page.resize(900, 800);
    // Needed for the isVisible() checks below, which are true only if the parents are shown as
    // well. isHidden(), used in most other tests, works without a shown window.
    page.show();
    page.InitGroupPage(31, offline && openedOnTab);
    settle();
    // Opened on the friends tab, the page must still report the failure once the user turns to the
    // offline tab.
    if (offline && !openedOnTab) {
        page.form().pushButtonOffline->click();
        settle();
    }
    CReadFailedLine *line = offline ? page.offlineFailedLine() : page.membersFailedLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), text);
    QVERIFY(page.loadingPage()->isHidden());
    // Neither "no results" nor an old or empty list may stand beside the failure line.
    QVERIFY(offline ? page.form().offlineNoData->isHidden() : page.form().frameNoData->isHidden());
    QVERIFY(offline ? page.form().tableWidget->isHidden() : page.form().memberTreeWidget->isHidden());
    QCOMPARE(boxes.texts, QStringList());

    // Taken as a base because the number so far depends on the row: opening the page and clicking
    // the tab can both have asked for the list.
    const int asked = m_fake.requests(path).size();
    // The service recovers before the link is clicked, so exactly one further request must bring
    // the list and remove the line.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            offline ? paged(offlineResult({41, 42}), 2) : paged(memberResult({601}), 1)));
    line->retryButton()->click();
    settle();
    QCOMPARE(m_fake.requests(path).size(), asked + 1);
    QVERIFY(!line->isVisible());
    if (offline)
        QCOMPARE(offlineNames(page).size(), 2);
    else
        QCOMPARE(memberIds(page), QStringList({"601"}));
    QCOMPARE(boxes.texts, QStringList());
}

// 客户 reads its friends and its offline customers at once, so that with
// the service not answering the page waits for one read, not one after the
// other, and says "no results" for neither while they are out; then each
// tab says that its list could not be read.
void tst_CFriendGroupPage::firstReadsGoOutTogether()
{
    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt once;
    // Hold keeps the request open until release() is called for its path. Both replies are
    // refusals, so that afterwards both tabs have a failure to show.
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Hold, refused(QStringLiteral("系统繁忙"))));
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Hold, refused(QStringLiteral("系统繁忙"))));
    CFriendGroupPage page;
    page.resize(900, 800);
    page.show();
    page.InitGroupPage(31, false);
    // Both requests are seen while neither has been answered. If the second read waited for the
    // first, the next check would time out.
    QTRY_COMPARE(m_fake.requests(kMembers).size(), 1);
    QTRY_COMPARE(m_fake.requests(kOffline).size(), 1);
    QVERIFY(!page.loadingPage()->isHidden());
    QVERIFY(page.form().frameNoData->isHidden());
    QVERIFY(page.form().offlineNoData->isHidden());

    // The offline reply is let go first and the friends' reply second; the page leaves the loading
    // state after both.
    QVERIFY(m_fake.release(kOffline));
    QVERIFY(m_fake.release(kMembers));
    settle();
    QVERIFY(page.loadingPage()->isHidden());
    QVERIFY(page.membersFailedLine()->isVisible());
    QCOMPARE(page.membersFailedLine()->text(), QStringLiteral("好友加载失败：系统繁忙"));
    QVERIFY(page.form().frameNoData->isHidden());

    // The offline tab, opened, reads its list again and says it failed.
    page.form().pushButtonOffline->click();
    settle();
    QVERIFY(page.offlineFailedLine()->isVisible());
    QCOMPARE(page.offlineFailedLine()->text(), QStringLiteral("线下客户加载失败：系统繁忙"));
    QVERIFY(page.form().offlineNoData->isHidden());
    QVERIFY(page.loadingPage()->isHidden());
    QCOMPARE(boxes.texts, QStringList());
}

void tst_CFriendGroupPage::pagingKeepsFiltersAndSearchKeepsCounts()
{
    QList<int> eleven;
    for (int id = 1; id <= 10; ++id)
        eleven << id;
    // The list holds ten ids, one full page, while the total given is 11; the pager therefore has
    // 2 pages although only ten rows were sent.
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult(eleven), 11)));
    CFriendGroupPage page;
    page.InitGroupPage(33, false);
    settle();
    QVERIFY(!page.pageWidget()->isHidden());
    QCOMPARE(page.pageWidget()->pageCount(), 2);

    // A search with fewer results changes neither the tab text nor the count.
    QSignalSpy counts(&page, &CFriendGroupPage::sgUpdateGroupCount);
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({4}), 1)));
    // The spaces are deliberate input: the friends' keyword is sent exactly as typed, whereas the
    // offline keyword is trimmed.
    page.form().lineEdit->setText(QStringLiteral(" 顺 达"));
    page.form().pushButtonSearch->click();
    settle();
    QCOMPARE(memberIds(page), QStringList({"4"}));
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("同行 (11)"));
    QCOMPARE(counts.count(), 0);
    QVERIFY(page.pageWidget()->isHidden());

    // Emitted by hand because the pager is hidden after a search with a single result. The request
    // for page 2 must still carry the keyword of the search.
    emit page.pageWidget()->sgJumpToPage(2);
    settle();
    // sentBodies() gives the whole request, where "pageno" stands beside "param"; sentParams(),
    // used elsewhere, gives only the content of "param".
    const QList<QVariantMap> bodies = sentBodies(m_fake, kMembers);
    // The reads are the first load, the search and page 2, so the keyword is expected at indexes 1
    // and 2.
    QCOMPARE(bodies.size(), 3);
    for (int i : {1, 2})
        QCOMPARE(bodies.at(i).value("param").toMap().value("queryKey").toString(), QStringLiteral(" 顺 达"));
    QCOMPARE(bodies.at(2).value("pageno").toInt(), 2);

    // Back on the friends tab the keyword is cleared and counting resumes.
    page.form().pushButtonFriends->click();
    settle();
    QCOMPARE(page.form().lineEdit->text(), QString());
    QVERIFY(!KXApiTestTools::sentParams(m_fake, kMembers).last().contains("queryKey"));
    QCOMPARE(counts.count(), 1);
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("同行 (1)"));
}

void tst_CFriendGroupPage::membersReachDownToThePager()
{
    QList<int> ten;
    for (int id = 1; id <= 10; ++id)
        ten << id;
    // A total of 23 needs more than one page, which is what makes the pager appear below the ten
    // rows.
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult(ten), 23)));
    CFriendGroupPage page;
    page.resize(800, 694); // the contacts page of the main window
    page.show();
    // The positions compared below are final only once the window is on screen and its layout has
    // been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.InitGroupPage(33, false);
    settle();
    QVERIFY(!page.pageWidget()->isHidden());

    // The list ends just above the pager: no blank band between them.
    QTreeWidget *tree = page.form().memberTreeWidget;
    // Both edges are mapped into the page's coordinates, since list and pager may have different
    // parents. Up to 20 pixels between them are accepted.
    const int listBottom = tree->mapTo(&page, QPoint(0, tree->height())).y();
    const int pagerTop = page.pageWidget()->mapTo(&page, QPoint(0, 0)).y();
    QVERIFY2(pagerTop - listBottom <= 20, qPrintable(QStringLiteral("%1 px").arg(pagerTop - listBottom)));
    // Every row can be seen: shown whole, or reached by scrolling.
    const QRect last = tree->visualItemRect(tree->topLevelItem(9));
    // visualItemRect() is relative to the viewport, hence the comparison with the viewport's
    // height. A scroll bar maximum above zero means that the rest can be scrolled to.
    QVERIFY(last.bottom() < tree->viewport()->height() || tree->verticalScrollBar()->maximum() > 0);
}

// Uses the empty replies set by init(). The list gives way to a notice with a reset button, and
// the tab shows no number.
void tst_CFriendGroupPage::emptyMembersOfferReset()
{
    CFriendGroupPage page;
    page.InitGroupPage(33, false);
    settle();
    QVERIFY(page.form().memberTreeWidget->isHidden());
    QVERIFY(!page.form().frameNoData->isHidden());
    QCOMPARE(page.form().label_2->text(), QStringLiteral("暂无搜索结果"));
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("同行"));

    // The keyword is typed but not searched for. Reset must clear it before it reads the list, so
    // the second request goes out without "queryKey".
    page.form().lineEdit->setText(QStringLiteral("无此企业"));
    page.form().pushButtonResetSearch->click();
    settle();
    QCOMPARE(page.form().lineEdit->text(), QString());
    QCOMPARE(m_fake.requests(kMembers).size(), 2);
    QVERIFY(!KXApiTestTools::sentParams(m_fake, kMembers).last().contains("queryKey"));
}

void tst_CFriendGroupPage::tagChoice()
{
    // The last argument sorts the labels: those with 2 become price tags, those with 1 are
    // ordinary tags, and the one with 9 must get no button.
    const QJsonArray labels{label(1, QStringLiteral("A价"), 2), label(2, QStringLiteral("B价"), 2),
                            label(3, QStringLiteral("老客户"), 1), label(4, QStringLiteral("大单"), 1),
                            label(5, QStringLiteral("其他"), 9)};
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({7}, labels), 1)));
    CFriendGroupPage page;
    page.InitGroupPage(31, false);
    settle();
    QVERIFY(!page.form().widgetPriceTag->isHidden());
    QVERIFY(!page.tagButton(5));
    QVERIFY(page.form().labelPriceNoData->isHidden());

    // Clicked in this order, B价 (2) unchecks A价 (1), while 3 and 4 are independent of each other
    // and of the price tag. So 2, 3 and 4 remain.
    for (int id : {1, 2, 3, 4})
        page.tagButton(id)->button()->click();
    QVERIFY(!page.tagButton(1)->button()->isChecked()); // one price tag at a time
    for (int id : {2, 3, 4})
        QVERIFY(page.tagButton(id)->button()->isChecked());
    QCOMPARE(m_fake.requests(kMembers).size(), 1); // checking starts no query

    page.form().pushButtonSearch->click();
    settle();
    const QVariantMap sent = KXApiTestTools::sentParams(m_fake, kMembers).last();
    // Compared as text, which makes the check independent of whether the ids were sent as numbers
    // or as strings.
    QStringList sentLabels;
    for (const QVariant &id : sent.value("labelIDS").toList())
        sentLabels << id.toString();
    QCOMPARE(sentLabels, QStringList({"2", "3", "4"}));
    // The buttons are looked up again because the reply rebuilds them; a pointer kept from before
    // the search could be stale.
    for (int id : {2, 3, 4})
        QVERIFY(page.tagButton(id)->button()->isChecked()); // rebuilt, still checked
}

// Works the row's buttons through their slots and compares the window calls, requests and signals
// that follow.
void tst_CFriendGroupPage::memberRowOperations()
{
    // Notes the windows the page asks for as text in calls, and its results decide how a dialog
    // "ended".
    KXRecordingWindows windows;
    const QString members = QStringLiteral("/trv2/sps005");
    // An organisation with an empty staff list: the chat button has to ask for the staff first and
    // then finds nobody to talk to.
    QVERIFY(m_fake.setRoute(members, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{"employeeList", QJsonArray()}})));
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({601}), 1)));
    CFriendGroupPage page;
    QSignalSpy organPage(&page, &CFriendGroupPage::sgJumpToOrganPage);
    page.InitGroupPage(33, false);
    settle();
    QTreeWidget *tree = page.form().memberTreeWidget;
    auto *row = qobject_cast<CGroupMemberItemWidget *>(tree->itemWidget(tree->topLevelItem(0), 0));
    QVERIFY(row);

    row->on_btnChat_clicked(); // a listed organisation without members: no chat
    settle();
    const QList<QVariantMap> sent = KXApiTestTools::sentParams(m_fake, members);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).value("queryOrganId").toInt(), 601);
    QCOMPARE(sent.at(0).value("type").toInt(), 2);
    QVERIFY(!sent.at(0).contains("purchasing"));

    row->on_btnChooseUser_clicked();
    // The whole list of calls is compared, so this also shows that the chat click above opened no
    // window.
    QCOMPARE(windows.calls, QStringList({"chooseStaff 601"}));
    row->on_btnName_clicked();
    QCOMPARE(organPage.count(), 1);
    // The group id comes first and the organisation's id second, taken from the row.
    QCOMPARE(organPage.at(0), QVariantList({33, 601}));
    // An operation without a row must be ignored: the number of signals stays at 1.
    page.onMemberOperator(3, nullptr);
    QCOMPARE(organPage.count(), 1);
}

// Goes through the operations of an offline row. The first argument of the cell's signal selects
// one: 1 edits, 2 deletes, 3 shows the payment accounts.
void tst_CFriendGroupPage::offlineRowOperations()
{
    KXRecordingWindows windows;
    KXBoxAnswerer boxes;
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({5, 6}), 25)));
    QVERIFY(m_fake.setRoute(kDelete, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("200"))));
    CFriendGroupPage page;
    page.InitGroupPage(31, true);
    settle();
    // With 25 entries there is a page 3. Moving there first shows which operations keep the page
    // and which go back to page 1.
    emit page.pageWidget()->sgJumpToPage(3);
    settle();

    // Edit on page 3, saved: page 3 again. Cancelled: nothing.
    windows.dialogResult = 1;
    emit offlineCell(page, 1)->sgItemButtonClick(1, offlineCell(page, 1));
    settle();
    windows.dialogResult = 0;
    // Creating passes 0 as the organisation's id, where editing passes the id of the row, here 6.
    page.form().pushButtonModifyOffline->click();
    emit offlineCell(page, 0)->sgItemButtonClick(3, offlineCell(page, 0));
    settle();
    QCOMPARE(windows.calls, QStringList({"editOfflineOrgan 编辑线下客户 31 6", "editOfflineOrgan 新增线下客户 31 0",
                                         "showPayAccounts 5"}));
    const QList<QVariantMap> bodies = sentBodies(m_fake, kOffline);
    // First load, jump to page 3, and the reload after the saved edit. The cancelled dialog and
    // the accounts window add no read.
    QCOMPARE(bodies.size(), 3);
    QCOMPARE(bodies.at(2).value("pageno").toInt(), 3);

    // Delete: 取消 sends nothing; 确定 deletes and reloads page 1.
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    emit offlineCell(page, 0)->sgItemButtonClick(2, offlineCell(page, 0));
    QCOMPARE(m_fake.requests(kDelete).size(), 0);
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    emit offlineCell(page, 0)->sgItemButtonClick(2, offlineCell(page, 0));
    settle();
    QCOMPARE(boxes.texts, QStringList({"确定删除当前线下机构？", "确定删除当前线下机构？"}));
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDelete).size(), 1);
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kDelete).at(0).value("id").toInt(), 5);
    // After a delete the list starts again at page 1, unlike after an edit, which stays on page 3.
    QCOMPARE(sentBodies(m_fake, kOffline).last().value("pageno").toInt(), 1);

    // A null sender and a sender that is not a row's button widget are both turned away before the
    // question, so the number of boxes stays at 2.
    page.onOfflineItemClick(2, nullptr);
    page.onOfflineItemClick(2, &page);
    QCOMPARE(boxes.texts.size(), 2);

    // The offline keyword goes out trimmed; a search leaves the tab's count.
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({5}), 1)));
    page.form().lineEdit_2->setText(QStringLiteral("  顺达 "));
    page.form().pushButtonSearchOffline->click();
    settle();
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kOffline).last().value("keyWord").toString(), QStringLiteral("顺达"));
    // The search found 1, but the tab still shows the 25 of the unfiltered list.
    QCOMPARE(page.form().pushButtonOffline->text(), QStringLiteral("线下客户 (25)"));
    QCOMPARE(offlineNames(page), QStringList({"线下5"}));
}

// A delete that the service refuses: its message is passed on through ApiService, the list is not
// read again and the row stays.
void tst_CFriendGroupPage::refusedDeleteIsReportedAndKeepsTable()
{
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({5}), 1)));
    QVERIFY(m_fake.setRoute(kDelete, KXJsonApiFake::Json, refused(QStringLiteral("无权删除线下机构"))));
    CFriendGroupPage page;
    page.InitGroupPage(31, true);
    settle();
    // Attached after the first load, so that messages reported for that load are not collected.
    // The signal belongs to the shared ApiService instance, not to the page.
    QSignalSpy reported(ApiService::instance(), &ApiService::setReturnMessage);
    emit offlineCell(page, 0)->sgItemButtonClick(2, offlineCell(page, 0));
    settle();
    QCOMPARE(m_fake.requests(kDelete).size(), 1);
    QCOMPARE(m_fake.requests(kOffline).size(), 1); // no reload
    QCOMPARE(offlineNames(page), QStringList({"线下5"}));
    QStringList messages;
    for (const QList<QVariant> &header : reported)
        messages << header.at(0).value<ApiResponseHeader>().getReturnMsg();
    // Only requires the message to be among those reported, as other replies may use the same
    // signal. On failure all of them are printed.
    QVERIFY2(messages.contains(QStringLiteral("无权删除线下机构")), qPrintable(messages.join('|')));
}

// While the delete is unanswered the event loop must keep turning, and the table may change only
// after the answer.
void tst_CFriendGroupPage::heldDeleteLeavesWindowLive()
{
    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({5, 6}), 2)));
    QVERIFY(m_fake.setRoute(kDelete, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    CFriendGroupPage page;
    page.InitGroupPage(31, true);
    settle();
    COfflineButtonWidget *row = offlineCell(page, 0);
    // Already the list without 线下5. A reload that came too early would therefore show itself in
    // the table as well as in the number of requests.
    QVERIFY(m_fake.setRoute(kOffline, KXJsonApiFake::Json, paged(offlineResult({6}), 1)));

    emit row->sgItemButtonClick(2, row);
    // The emit has returned although the reply is still held; this checks that events are handled
    // in the meantime.
    QVERIFY(KXTestEnv::loopTurns());
    QTRY_COMPARE(m_fake.requests(kDelete).size(), 1);
    QVERIFY(KXTestEnv::loopTurns());
    // Not yet: the row waits disabled and the table is as it was.
    QVERIFY(!row->isEnabled());
    QCOMPARE(m_fake.requests(kOffline).size(), 1);
    QCOMPARE(offlineNames(page), QStringList({"线下5", "线下6"}));

    QVERIFY(m_fake.release(kDelete));
    // Polled, since the release is followed by two steps: the delete's reply and then the new read
    // of the list.
    QTRY_COMPARE(offlineNames(page), QStringList({"线下6"}));
    QCOMPARE(m_fake.requests(kDelete).size(), 1);
    QCOMPARE(sentBodies(m_fake, kOffline).last().value("pageno").toInt(), 1);
}

// The new organisation's dialog ended while the save is out: "新增" waits
// for the answer, so a second dialog cannot save the same organisation again.
void tst_CFriendGroupPage::offlineOpenerWaitsForTheSave()
{
    // This test needs the real dialog, so a KXContactsWindows built on the current one takes its
    // place.
    KXContactsWindows windows(IContactsWindows::current());
    IContactsWindows *before = IContactsWindows::current();
    IContactsWindows::install(&windows);
    // Declared after windows and before the page. On any exit, including a failed check, the page
    // goes first, then the former object is installed again, and only then is windows destroyed,
    // so no dangling pointer stays installed.
    const auto restore = qScopeGuard([before] { IContactsWindows::install(before); });
    // A single area, 42, which the dialog is given for province, city and district alike.
    QVERIFY(m_fake.setRoute(kAreas, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{"areaList", QJsonArray{QJsonObject{{"id", 42}, {"name", "湖北"}}}}})));
    QVERIFY(m_fake.setRoute(kCreate, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 20));
    CFriendGroupPage page;
    page.InitGroupPage(31, true);
    settle();
    page.show();
    QPushButton *opener = page.form().pushButtonModifyOffline;
    QVERIFY(opener->isEnabled());

    // In the dialog: the form filled, "保存" once the area is known, and
    // once the request is out, Escape.
    QObject scope;
    // opener->click() does not return until the dialog has closed, so the dialog has to be worked
    // from a timer that fires inside its event loop.
    QTimer driver;
    driver.setInterval(10);
    bool filled = false;
    bool saved = false;
    connect(&driver, &QTimer::timeout, &scope, [&] {
        // Null until the dialog is up; that tick does nothing and the next one tries again.
        auto *dialog = qobject_cast<AddOfflineOrgan *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const AddOfflineOrgan::Form &form = dialog->form();
        // Start at zero, so the comparison with 42 fails until the area widget can report the
        // chosen area.
        int province = 0, city = 0, district = 0;
        form.placeWidget->getCurrentArea(province, city, district);
        // One step per tick, kept in order by the two flags: fill in the form, save when the area
        // reads 42/42/42, and close when the request has reached the fake.
        if (!filled) {
            form.organNameLineEdit->setText(QStringLiteral("顺达汽配"));
            form.contactPersonLineEdit->setText(QStringLiteral("张三"));
            form.phoneNumberLineEdit->setText(QStringLiteral("027-8888"));
            form.placeWidget->setInitParam(42, 42, 42);
            filled = true;
        } else if (!saved && province == 42 && city == 42 && district == 42) {
            form.okButton->click();
            saved = true;
        } else if (saved && m_fake.requests(kCreate).size() == 1) {
            // Stopped before the key press, so no further tick can run while the dialog closes.
            driver.stop();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    driver.start();
    opener->click();
    // A stopped timer proves that the last step was reached; had the dialog closed for another
    // reason, the timer would still be running.
    QVERIFY(!driver.isActive());
    QCOMPARE(m_fake.requests(kCreate).size(), 1);
    // Counted while the save is unanswered, so that the one reload caused by the answer can be
    // told apart from earlier reads.
    const int loads = m_fake.requests(kOffline).size();

    // The dialog is gone but its save is not answered yet. click() on a disabled button has no
    // effect, which the single save request confirms at the end.
    QVERIFY(!opener->isEnabled());
    opener->click(); // opens nothing, sends nothing
    QVERIFY(KXTestEnv::loopTurns());
    QVERIFY(m_fake.release(kCreate));
    QTRY_VERIFY(opener->isEnabled());
    settle();
    QCOMPARE(m_fake.requests(kCreate).size(), 1);
    QCOMPARE(m_fake.requests(kOffline).size(), loads + 1); // the list of the saved organisation
}

void tst_CFriendGroupPage::replyForEarlierGroupIsDropped()
{
    // The reply for group 33 is delayed, so it arrives when the page already belongs to group 32.
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Hang, paged(memberResult({901}), 1), 1));
    CFriendGroupPage page;
    QSignalSpy loading(&page, &CFriendGroupPage::sgLoadingFinished);
    page.InitGroupPage(33, false);
    // The first request must have arrived before the route changes; otherwise it could get the
    // quick reply meant for the second and nothing would come late.
    QTRY_COMPARE(m_fake.requests(kMembers).size(), 1);
    QVERIFY(m_fake.setRoute(kMembers, KXJsonApiFake::Json, paged(memberResult({902}), 1)));
    page.InitGroupPage(32, false);
    settle();
    QCOMPARE(m_fake.requests(kMembers).size(), 2);
    // 901 belongs to the first group. If its reply were accepted, it would replace 902 and put a
    // wrong count on the tab.
    QCOMPARE(memberIds(page), QStringList({"902"}));
    QCOMPARE(page.form().pushButtonFriends->text(), QStringLiteral("供应商 (1)"));
    QCOMPARE(loading.count(), 3); // two starts, one end: the dropped load reports nothing
    QCOMPARE(loading.last().at(0).toBool(), true);
    QVERIFY(page.loadingPage()->isHidden());
}

void tst_CFriendGroupPage::replyForEarlierPageIsDropped_data()
{
    QTest::addColumn<bool>("offline"); // the offline tab's pager, else the friends'

    QTest::newRow("friends") << false;
    QTest::newRow("offline organisations") << true;
}

// The same race between two pages of one list, run for both pagers, since friends and offline
// customers are loaded by different requests.
void tst_CFriendGroupPage::replyForEarlierPageIsDropped()
{
    QFETCH(bool, offline);

    const QString path = offline ? kOffline : kMembers;
    // The total of 25 is the same in each reply, so pages 2 and 3 exist throughout the test.
    const auto page = [offline](const QList<int> &ids) {
        return paged(offline ? offlineResult(ids) : memberResult(ids), 25);
    };
    const auto shown = [offline](const CFriendGroupPage &groupPage) {
        return offline ? offlineNames(groupPage) : memberIds(groupPage);
    };
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, page({1, 2})));
    CFriendGroupPage groupPage;
    // The offline tab needs group 31; the friends run uses 33, which has no second list to
    // interfere.
    groupPage.InitGroupPage(offline ? 31 : 33, offline);
    settle();
    const int before = m_fake.requests(path).size();

    // Page 2 answers late, after page 3 was asked for: page 3 stays.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Hang, page({21, 22}), 1));
    emit groupPage.pageWidget()->sgJumpToPage(2);
    // As with the groups, the slow request has to be in the fake's hands before the route is
    // replaced.
    QTRY_COMPARE(m_fake.requests(path).size(), before + 1);
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, page({31, 32})));
    emit groupPage.pageWidget()->sgJumpToPage(3);
    settle();
    QCOMPARE(m_fake.requests(path).size(), before + 2);
    QCOMPARE(shown(groupPage), offline ? QStringList({"线下31", "线下32"}) : QStringList({"31", "32"}));
    // The pager must agree with the rows; a late reply for page 2 could otherwise move it back
    // while the list shows page 3.
    QCOMPARE(groupPage.pageWidget()->currentPage(), 3);
    QVERIFY(groupPage.loadingPage()->isHidden());
}

// Creates the main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_CFriendGroupPage)
#include "tst_CFriendGroupPage.moc"
