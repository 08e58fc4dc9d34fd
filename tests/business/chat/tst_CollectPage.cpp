/*
 * Tests the page of collected merchants against a fake server: title, pager, search, cancelling a
 * collection and a list that cannot be read. loadData sends the request, and sgSetCollectCount,
 * emitted once an unfiltered answer has been taken in, is the signal most waits hang on. A search
 * does not emit it, so those steps wait for the number of rows instead. The rig is shared by all
 * tests and reset before each of them.
 */
#include "business/chat/CollectPage.h"

#include "business/services/WriteVerdict.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CReadFailedLine.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/chat/KXCollectTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

using Rig = KXCollectTestRig;
// Bound as references, which does not read the strings, so it makes no difference whether the
// rig's statics are set up before or after these.
const QString &kOrgansPath = Rig::kOrgansPath;
const QString &kCancelPath = Rig::kCancelPath;

} // namespace

// The page of collected merchants.
class tst_CollectPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void merchantsTitleAndPager_data();
    void merchantsTitleAndPager();
    void merchantsSearchAndLateReply();
    void merchantsEmptyAndCancel();
    void failedListReadSaysSoInPlace_data();
    void failedListReadSaysSoInPlace();

private:
    KXCollectTestRig m_rig;
};

void tst_CollectPage::initTestCase()
{
    QVERIFY(m_rig.start());
}

void tst_CollectPage::init()
{
    QVERIFY(m_rig.reset());
}

// The title carries the server's total, not the number of rows received, and no number when the
// total is 0. Ten merchants still fit on one page; with eleven, ten rows arrive and the pager
// shows 2 pages.
void tst_CollectPage::merchantsTitleAndPager_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("pages"); // 0: no pager

    QTest::newRow("none") << 0 << 0 << QStringLiteral("收藏的商家") << 0;
    QTest::newRow("three") << 3 << 3 << QStringLiteral("收藏的商家 (3)") << 0;
    QTest::newRow("seven") << 7 << 7 << QStringLiteral("收藏的商家 (7)") << 0;
    QTest::newRow("ten") << 10 << 10 << QStringLiteral("收藏的商家 (10)") << 0;
    QTest::newRow("eleven") << 10 << 11 << QStringLiteral("收藏的商家 (11)") << 2;
}

void tst_CollectPage::merchantsTitleAndPager()
{
    QFETCH(int, rows);
    QFETCH(int, total);
    QFETCH(QString, title);
    QFETCH(int, pages);

    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(rows, total)));
    CollectPage page(nullptr);
    QSignalSpy counts(&page, &CollectPage::sgSetCollectCount);
    page.loadData();
    // The signal marks the answer as processed, so the checks after it can compare at once without
    // waiting.
    QTRY_COMPARE(counts.size(), 1);
    QCOMPARE(counts.first(), (QVariantList{5, total}));
    QCOMPARE(Rig::child<QLabel>(page, "label_3")->text(), title);
    auto *pager = Rig::child<CPageWidget>(page, "pageWidget");
    // The page is never shown in this test, so isVisible() would be false for everything;
    // isHidden() tells whether the widget itself was hidden.
    QCOMPARE(!pager->isHidden(), pages > 0);
    if (pages > 0)
        QCOMPARE(pager->pageCount(), pages);
    auto *tree = Rig::child<QTreeWidget>(page, "collectTreeWidget");
    QCOMPARE(tree->topLevelItemCount(), rows);
    // The tree is made as high as its rows, 42 for each: seven merchants give 294, none gives 0.
    QCOMPARE(tree->height(), rows * 42);
    QCOMPARE(Rig::child<QFrame>(page, "frameNoData")->isHidden(), rows > 0);
}

// Goes from a plain list of 35 to its third page, then to a search, and finally lets a slow answer
// arrive after a newer one. The steps build on each other: the request list 1, 3, 1 and the two
// counted signals include what was sent before.
void tst_CollectPage::merchantsSearchAndLateReply()
{
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(10, 35)));
    CollectPage page(nullptr);
    QSignalSpy counts(&page, &CollectPage::sgSetCollectCount);
    page.loadData();
    QTRY_COMPARE(counts.size(), 1);
    auto *pager = Rig::child<CPageWidget>(page, "pageWidget");
    emit pager->sgJumpToPage(3);
    QTRY_COMPARE(counts.size(), 2);
    QCOMPARE(pager->currentPage(), 3);

    // A search starts at its first page and leaves the collection's total alone.
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(2, 2)));
    // The blanks around the text must be gone from the request, where 华东 alone is expected.
    Rig::child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral(" 华东 "));
    Rig::child<QPushButton>(page, "pushButtonSearch")->click();
    QTRY_COMPARE(Rig::child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 2);
    QCOMPARE(KXApiTestTools::sentPages(m_rig.fake, kOrgansPath), (QList<int>{1, 3, 1}));
    QCOMPARE(KXApiTestTools::sentParams(m_rig.fake, kOrgansPath).last().value(QStringLiteral("queryStr")).toString(),
             QStringLiteral("华东"));
    // The search found 2, but the signal count stays at 2 from the loads before it and the title
    // keeps 35. Only the pager follows the search, and two hits need none.
    QCOMPARE(counts.size(), 2);
    QCOMPARE(Rig::child<QLabel>(page, "label_3")->text(), QStringLiteral("收藏的商家 (35)"));
    QVERIFY(pager->isHidden());

    // An answer overtaken by a later request is dropped.
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Hang, Rig::collected(10, 35), 1));
    emit pager->sgJumpToPage(2);
    // The slow request must have arrived before the route is changed, or it would get the quick
    // reply meant for the next one.
    QTRY_COMPARE(m_rig.fake.requests(kOrgansPath).size(), 4);
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(1, 1)));
    Rig::child<QPushButton>(page, "pushButtonSearch")->click();
    QTRY_COMPARE(Rig::child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 1);
    // Lets the overtaken answer come in. Were it used, the tree would go from 1 row to 10.
    Rig::drainReplies();
    QCOMPARE(Rig::child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 1);
    QCOMPARE(counts.size(), 2);
}

// Uses the three merchants served after the reset. Row 1 is the second of them, with id 502 and
// organisation 62, and these numbers must turn up both in the jump signal and in the cancel
// request.
void tst_CollectPage::merchantsEmptyAndCancel()
{
    CollectPage page(nullptr);
    QSignalSpy jumps(&page, &CollectPage::sgJumpToOrganPage);
    page.loadData();
    auto *tree = Rig::child<QTreeWidget>(page, "collectTreeWidget");
    QTRY_COMPARE(tree->topLevelItemCount(), 3);

    auto row = [tree](int index) { return tree->itemWidget(tree->topLevelItem(index), 0); };
    // The slot is called by name, and invokeMethod returns false if there is none, so a renamed
    // slot fails here instead of passing unnoticed.
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnName_clicked"));
    QCOMPARE(jumps.size(), 1);
    QCOMPARE(jumps.first(), (QVariantList{5, 62}));

    KXBoxAnswerer boxes;
    boxes.setAnswer(QStringLiteral("msgBox_btnCancel"));
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnChooseUser_clicked"));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("确认取消收藏该商家？")});
    // Declining the question must leave the server untouched.
    QVERIFY(m_rig.fake.requests(kCancelPath).isEmpty());

    // Confirmed: the collection goes and the first page of everything returns.
    Rig::child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("x"));
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(0, 0)));
    boxes.setAnswer(QStringLiteral("msgBox_btnYes"));
    QVERIFY(QMetaObject::invokeMethod(row(1), "on_btnChooseUser_clicked"));
    // The cleared search field shows that the cancellation has gone through; only then is the
    // recorded request looked at.
    QTRY_COMPARE(Rig::child<QLineEdit>(page, "lineEdit")->text(), QString());
    const QVariantMap cancelled = KXApiTestTools::sentParams(m_rig.fake, kCancelPath).value(0);
    QCOMPARE(cancelled.value(QStringLiteral("id")).toInt(), 502);
    QCOMPARE(cancelled.value(QStringLiteral("collectOrgId")).toInt(), 62);
    QCOMPARE(Rig::child<QLineEdit>(page, "lineEdit")->text(), QString());
    QTRY_VERIFY(!Rig::child<QFrame>(page, "frameNoData")->isHidden());
    QVERIFY(tree->isHidden());
    QCOMPARE(KXApiTestTools::sentPages(m_rig.fake, kOrgansPath).last(), 1);

    // "请重新筛选" clears the search and asks for the first page.
    Rig::child<QLineEdit>(page, "lineEdit")->setText(QStringLiteral("y"));
    // Taken just before the click, so that exactly one new request can be expected from it.
    const int asked = m_rig.fake.requests(kOrgansPath).size();
    Rig::child<QPushButton>(page, "pushButtonResetSearch")->click();
    QCOMPARE(Rig::child<QLineEdit>(page, "lineEdit")->text(), QString());
    QTRY_COMPARE(m_rig.fake.requests(kOrgansPath).size(), asked + 1);
    QCOMPARE(KXApiTestTools::sentPages(m_rig.fake, kOrgansPath).last(), 1);
}

// The last row is a reply with code 200 whose result is an array where the list is expected in an
// object. It counts as a failed read and has a text of its own, different from silence and from a
// refusal.
void tst_CollectPage::failedListReadSaysSoInPlace_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    const QString silent = QStringLiteral("收藏的商家加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("no answer") << KXJsonApiFake::Hang << Rig::collected(3, 3) << silent;
    QTest::newRow("connection reset") << KXJsonApiFake::Refuse << QString() << silent;
    QTest::newRow("refused") << KXJsonApiFake::Json << Rig::failed() << QStringLiteral("收藏的商家加载失败：失败");
    QTest::newRow("a 200 that does not read")
            << KXJsonApiFake::Json << KXApiTestTools::reply(QStringLiteral("200"), QJsonArray{1})
            << QStringLiteral("收藏的商家加载失败：") + WriteVerdict::unreadText();
}

// With the service not answering, the page stayed as it was, saying
// nothing; now it says in place of the list that the merchants could not be
// read (not "暂无搜索结果", and no box), and its link reads the same page
// again.
void tst_CollectPage::failedListReadSaysSoInPlace()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    KXBoxAnswerer boxes;
    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, behaviour, body, 5));
    CollectPage page(nullptr);
    page.resize(700, 600);
    // Needed for the line's isVisible(), which stays false as long as the page is not shown.
    page.show();
    QSignalSpy counts(&page, &CollectPage::sgSetCollectCount);
    page.loadData();
    auto *line = page.findChild<CReadFailedLine *>(QStringLiteral("collectReadFailed"));
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), 15000);
    QCOMPARE(line->text(), text);
    // A failed read is not an empty collection: neither the no-data frame nor the tree may show,
    // and no count is announced, so a listener keeps the number it had.
    QVERIFY(Rig::child<QFrame>(page, "frameNoData")->isHidden());
    QVERIFY(Rig::child<QTreeWidget>(page, "collectTreeWidget")->isHidden());
    QCOMPARE(counts.size(), 0);
    QCOMPARE(boxes.texts, QStringList());

    // The route is changed before the link is clicked, and the request record is not reset; the
    // last recorded page is therefore the retry's.
    QVERIFY(m_rig.fake.setRoute(kOrgansPath, KXJsonApiFake::Json, Rig::collected(3, 3)));
    line->retryButton()->click();
    QTRY_COMPARE(counts.size(), 1);
    QVERIFY(!line->isVisible());
    QCOMPARE(Rig::child<QTreeWidget>(page, "collectTreeWidget")->topLevelItemCount(), 3);
    QVERIFY(!Rig::child<QTreeWidget>(page, "collectTreeWidget")->isHidden());
    QCOMPARE(KXApiTestTools::sentPages(m_rig.fake, kOrgansPath).last(), 1);
    QCOMPARE(boxes.texts, QStringList());
}

QTEST_MAIN(tst_CollectPage)
#include "tst_CollectPage.moc"
