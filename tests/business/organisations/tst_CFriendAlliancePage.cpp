/*
 * Exercises a group list page in its two modes, kind 0 for managed groups and kind 1 for joined
 * ones, against a fake JSON service. A test sets the fake's routes, builds a page and calls
 * InitBusinessGroupPage(), which sends the request; the results are then read from the tree rows,
 * the sgUpdateCount arguments and the recorded message boxes. The fake and the box recorder are
 * shared by all tests, so init() puts login, routes and recorded texts back each time. Tests that
 * open a modal dialog drive it from a timer started before the call that opens it.
 */
#include "business/organisations/CFriendAlliancePage.h"

#include "business/cef3/JsOperations.h"
#include "business/context/UIEventType.h"
#include "business/hubs/EventMessageReceiver.h"
#include "business/organisations/AddGroupDlg.h"
#include "business/organisations/CGroupinfo.h"
#include "business/widgets/CReadFailedLine.h"
#include "platform/core/KXEventMessage.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/account/KXBoxAnswerer.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace KXContactsTestRig;

namespace {

const QString kManaged = QStringLiteral("/trv2/grpvs001");
const QString kJoined = QStringLiteral("/trv2/gis006");
const QString kPendingMark = QStringLiteral("（审核中）");

// Group 5 awaits the managers' review (applyType 0), group 2 the member's
// (resultType 0); each is pending on one page only.
QString twoGroups()
{
    // The id 5 comes before the id 2, so a page that sorted by id would fail the row comparisons.
    const QJsonArray groups{QJsonObject{{QStringLiteral("id"), 5},
                                        {QStringLiteral("grpName"), QStringLiteral("群5")},
                                        {QStringLiteral("applyType"), 0},
                                        {QStringLiteral("resultType"), 1}},
                            QJsonObject{{QStringLiteral("id"), 2},
                                        {QStringLiteral("grpName"), QStringLiteral("群2")},
                                        {QStringLiteral("applyType"), 1},
                                        {QStringLiteral("resultType"), 0}}};
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("grpInfos"), groups}});
}

// The index must be that of an existing top-level item. The result is null when the widget in
// column 0 is not a KXItemWidget, and rows() uses it unchecked.
KXItemWidget *row(CFriendAlliancePage &page, int index)
{
    QTreeWidget *tree = page.tree();
    return qobject_cast<KXItemWidget *>(tree->itemWidget(tree->topLevelItem(index), 0));
}

// Flattens the tree into one string per row, in display order. The pending mark is appended when
// some label inside the row has exactly that text, so group 5 reads "群5（审核中）" on the managed page
// and plain "群5" on the joined one.
QStringList rows(CFriendAlliancePage &page)
{
    QStringList texts;
    for (int i = 0; i < page.tree()->topLevelItemCount(); ++i) {
        KXItemWidget *r = row(page, i);
        bool marked = false;
        for (QLabel *label : r->findChildren<QLabel *>())
            marked = marked || label->text() == kPendingMark;
        texts << r->getName() + (marked ? kPendingMark : QString());
    }
    return texts;
}

} // namespace

class tst_CFriendAlliancePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listAndMarks_data();
    void listAndMarks();
    void failedAndLateReloads();
    void failedReadSaysSoInPlace_data();
    void failedReadSaysSoInPlace();
    void findButton();
    void clicks_data();
    void clicks();
    void applicationAnsweredAfterTheDialogClosed();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
    // Owned by the test object through its QObject parent; it exists from initTestCase() on, and
    // init() empties its texts.
    KXBoxAnswerer *m_boxes = nullptr;
};

void tst_CFriendAlliancePage::initTestCase()
{
    start(m_dir, m_fake);
    m_boxes = new KXBoxAnswerer(this);
}

// Qt Test runs this before every data row as well as before every plain test, so routes a test
// replaced are restored for the next one. Both lists get the same reply, which leaves the page's
// kind as the only source of differing marks.
void tst_CFriendAlliancePage::init()
{
    setLogin(QStringLiteral("4"), 1, QString());
    m_boxes->texts.clear();
    QVERIFY(m_fake.setRoute(kManaged, KXJsonApiFake::Json, twoGroups()));
    QVERIFY(m_fake.setRoute(kJoined, KXJsonApiFake::Json, twoGroups()));
    // A group's yellow page that reads (one without a group is "not found").
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/gis001"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("grpInfo"),
                                                               QJsonObject{{QStringLiteral("id"), 1}}}})));
    QVERIFY(m_fake.reset());
}

void tst_CFriendAlliancePage::listAndMarks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("shown");

    // The entry column is the first argument expected from sgUpdateCount: 3 for the managed page,
    // 4 for the joined one.
    QTest::newRow("managed") << 0 << kManaged << "我管理的群" << 3 << QStringList({"群5（审核中）", "群2"});
    QTest::newRow("joined") << 1 << kJoined << "我加入的群" << 4 << QStringList({"群5", "群2（审核中）"});
}

void tst_CFriendAlliancePage::listAndMarks()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(int, entry);
    QFETCH(QStringList, shown);
    CFriendAlliancePage page(kind);
    QSignalSpy counts(&page, &CFriendAlliancePage::sgUpdateCount);
    QVERIFY(m_fake.requests().isEmpty()); // nothing loads by itself
    page.InitBusinessGroupPage();
    settle();
    QCOMPARE(m_fake.requests(path).size(), 1);
    QCOMPARE(page.title()->text(), title);
    QCOMPARE(rows(page), shown); // reply order, pending ones counted
    // takeFirst() also removes the emission, so the same call after the second load looks at that
    // load's signal.
    QCOMPARE(counts.takeFirst(), QList<QVariant>({entry, 2}));
    QVERIFY(!page.tree()->isHidden());
    QVERIFY(page.noDataFrame()->isHidden());

    // An empty list in a successful reply is a real answer: the count 0 is reported and the empty
    // picture replaces the tree, unlike after a failed read.
    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("grpInfos"), QJsonArray()}})));
    page.InitBusinessGroupPage();
    settle();
    QCOMPARE(counts.takeFirst(), QList<QVariant>({entry, 0}));
    QVERIFY(rows(page).isEmpty());
    QVERIFY(page.tree()->isHidden());
    QVERIFY(!page.noDataFrame()->isHidden());
}

void tst_CFriendAlliancePage::failedAndLateReloads()
{
    CFriendAlliancePage page(1);
    QSignalSpy counts(&page, &CFriendAlliancePage::sgUpdateCount);
    page.InitBusinessGroupPage();
    settle();

    // A failed reload keeps the groups and their count.
    QVERIFY(m_fake.setRoute(kJoined, KXJsonApiFake::Json, KXApiTestTools::reply(QStringLiteral("500"))));
    page.InitBusinessGroupPage();
    settle();
    QCOMPARE(rows(page), QStringList({"群5", "群2（审核中）"}));
    QCOMPARE(counts.last(), QList<QVariant>({4, 2}));
    QVERIFY(page.noDataFrame()->isHidden());

    // An earlier reload answering last does not bring its list back.
    QVERIFY(m_fake.setRoute(kJoined, KXJsonApiFake::Hang, twoGroups(), 1));
    page.InitBusinessGroupPage();
    // The three requests are the first load, the refused reload and this hanging one. Waiting for
    // the third to arrive is needed before the route changes; otherwise it could be answered with
    // group 9 and nothing would be left to come late.
    QTRY_COMPARE(m_fake.requests(kJoined).size(), 3);
    const QJsonObject group9{{QStringLiteral("id"), 9},
                             {QStringLiteral("grpName"), QStringLiteral("群9")},
                             {QStringLiteral("resultType"), 1}};
    QVERIFY(m_fake.setRoute(kJoined, KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("grpInfos"), QJsonArray{group9}}})));
    page.InitBusinessGroupPage();
    settle();
    QCOMPARE(rows(page), QStringList({"群9"}));
    QCOMPARE(counts.last(), QList<QVariant>({4, 1}));
}

void tst_CFriendAlliancePage::failedReadSaysSoInPlace_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");

    // A hanging and a closed connection give the same wording, while a refusal shows the message
    // from the server's reply. Each text starts with the page's own title.
    const QString silent = QStringLiteral("加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("managed, no answer") << 0 << kManaged << KXJsonApiFake::Hang
                                        << QStringLiteral("我管理的群") + silent
                                        << QStringList({"群5（审核中）", "群2"});
    QTest::newRow("joined, connection closed") << 1 << kJoined << KXJsonApiFake::Close
                                               << QStringLiteral("我加入的群") + silent
                                               << QStringList({"群5", "群2（审核中）"});
    QTest::newRow("managed, refused") << 0 << kManaged << KXJsonApiFake::Json
                                      << QStringLiteral("我管理的群加载失败：无权查看")
                                      << QStringList({"群5（审核中）", "群2"});
}

// The first read of the page with the service not answering: the page says
// so instead of showing its empty picture (no box), reports no count of none
// (which would hide the managed groups' entry of the contacts list), and its
// link reads again.
void tst_CFriendAlliancePage::failedReadSaysSoInPlace()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, behaviour);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);

    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    // The refusal body matters only to the Json row; the other two rows expect the text for a
    // missing answer.
    QVERIFY(m_fake.setRoute(path, behaviour, refused(QStringLiteral("无权查看")), 5));
    CFriendAlliancePage page(kind);
    page.resize(707, 639);
    // isVisible() is true only when the parents are shown too, so this page has to be on screen.
    // The tests that never show theirs use isHidden() or isVisibleTo() instead.
    page.show();
    QSignalSpy counts(&page, &CFriendAlliancePage::sgUpdateCount);
    page.InitBusinessGroupPage();
    settle();
    QVERIFY(page.noDataFrame()->isHidden());
    QCOMPARE(counts.count(), 0);
    CReadFailedLine *line = page.readFailedLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), text);
    QCOMPARE(m_boxes->texts, QStringList());

    QVERIFY(m_fake.setRoute(path, KXJsonApiFake::Json, twoGroups()));
    // The retry runs on the same page with a working route, so the single count expected below
    // comes from this read and shows that the failed one emitted none.
    line->retryButton()->click();
    settle();
    QVERIFY(!line->isVisible());
    QCOMPARE(rows(page), shown);
    QVERIFY(page.tree()->isVisible());
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(1).toInt(), 2);
    QCOMPARE(m_boxes->texts, QStringList());
}

void tst_CFriendAlliancePage::findButton()
{
    // Goes through all four combinations of login and kind; the button is expected in just one,
    // kind 1 with isMain 1. The page is never shown, hence isVisibleTo(), and the check does not
    // wait for the list to load.
    for (const int isMain : {0, 1}) {
        setLogin(QStringLiteral("4"), isMain, QString());
        for (const int kind : {0, 1}) {
            CFriendAlliancePage page(kind);
            page.InitBusinessGroupPage();
            QCOMPARE(page.findButton()->isVisibleTo(&page), kind == 1 && isMain == 1);
        }
    }
}

// The first word of outcome selects the check and the rest are its arguments, split at spaces, so
// no argument may contain one. An empty outcome means that no script, dialog or box is expected.
// Operation 2 opens a group, while 0 and 1 have no effect here. Group 5 is pending only on the
// managed page and group 2 only on the joined page, which is why their outcomes swap between the
// kinds.
void tst_CFriendAlliancePage::clicks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("managed, active") << 0 << "2" << 2 << "page t_businessindex 2";
    QTest::newRow("joined, active") << 1 << "5" << 2 << "page t_groupmindex 5";
    QTest::newRow("managed, under review") << 0 << "5" << 2 << "warning 生意群审核中,暂时无法查看详情!";
    QTest::newRow("joined, under review") << 1 << "2" << 2 << "details 2 群2";
    QTest::newRow("unknown group opens by id") << 1 << "77" << 2 << "page t_groupmindex 77";
    QTest::newRow("select does nothing") << 0 << "2" << 0 << "";
    QTest::newRow("delete does nothing") << 1 << "2" << 1 << "";
}

void tst_CFriendAlliancePage::clicks()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(int, operation);
    QFETCH(QString, outcome);
    CFriendAlliancePage page(kind);
    page.InitBusinessGroupPage();
    settle();

    QStringList seen;
    // The context object is the test itself, which outlives this function, while the lambda refers
    // to the local list. The connection therefore has to be cut explicitly before the function
    // returns.
    const QMetaObject::Connection events = connect(
            EventMessageReceiver::instance(), &EventMessageReceiver::eventReceived, this,
            [&seen](uint code, KXEventMessage message) {
                if (code == UIEventRunToolsScript)
                    seen << message.getInfoString();
            });
    // The read-only details dialog is recorded and closed.
    QTimer closer;
    closer.setInterval(5);
    // Polls for the dialog, since a modal one can keep the operator call below from returning
    // until it is closed. Its status label adds "shown" to the record; if the label were hidden,
    // the gap would make the comparison fail.
    connect(&closer, &QTimer::timeout, this, [&seen] {
        auto *dialog = qobject_cast<AddGroupDlg *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        seen << QStringLiteral("details %1 %2")
                        .arg(dialog->ui.labelStatus->isVisibleTo(dialog) ? QStringLiteral("shown") : QString())
                        .arg(dialog->findChild<QLabel *>(QStringLiteral("dialogbase_titleText"))->text());
        dialog->reject();
    });
    closer.start();

    // The clicked widget is built by hand and is not a row of the page's tree, which allows the id
    // 77 that no list contains. The page has only the id to find the group by.
    KXItemWidgetParam param;
    param.kind = 3;
    param.id = id;
    KXItemWidget clicked(param);
    page.on_alliance_operator(&clicked, KXItemWidgetOperator(operation));
    settle();
    disconnect(events);

    // Turns the outcome into the one entry that should have been recorded. "page t_businessindex
    // 2" becomes the open-tab script with grpId "2", and "details 2 群2" becomes "details shown
    // 群2". For a warning or an empty outcome it stays empty, and then nothing at all may have been
    // recorded.
    QString expected;
    const QStringList words = outcome.split(QLatin1Char(' '));
    if (words.first() == QLatin1String("page"))
        expected = makeOpenTabScript(words.at(1), QVariantMap{{QStringLiteral("grpId"), words.at(2)}});
    else if (words.first() == QLatin1String("details"))
        expected = QStringLiteral("details shown ") + words.at(2);
    QCOMPARE(seen, expected.isEmpty() ? QStringList() : QStringList({expected}));
    QCOMPARE(m_boxes->texts, words.first() == QLatin1String("warning") ? QStringList({words.at(1)}) : QStringList());
    // The raw string keeps its backslashes, so for id 2 the script must contain \"grpId\":\"2\"
    // with escaped quotes; a numeric value would lack the inner pair.
    if (words.first() == QLatin1String("page"))
        QVERIFY(expected.contains(QStringLiteral(R"(\"grpId\":\"%1\")").arg(words.at(2)))); // a text value
    // The dialog must have asked for the clicked group: the last details request carries the same
    // id.
    if (words.first() == QLatin1String("details"))
        QCOMPARE(KXApiTestTools::sentParams(m_fake, QStringLiteral("/trv2/gis001")).last().value("grpId").toInt(),
                 id.toInt());
}

// "查找生意群" runs its dialog modal and deletes it when it ends; an
// application the server takes after that still reloads the page's groups.
void tst_CFriendAlliancePage::applicationAnsweredAfterTheDialogClosed()
{
    const QString apply = QStringLiteral("/trv2/gis008");
    const QJsonArray found{QJsonObject{{QStringLiteral("id"), 50}, {QStringLiteral("grpName"), QStringLiteral("群50")},
                                       {QStringLiteral("type"), 2}}};
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/gis007"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("grpInfos"), found}})));
    QVERIFY(m_fake.setRoute(QStringLiteral("/trv2/grpagree006"), KXJsonApiFake::Json,
                            KXApiTestTools::reply(QStringLiteral("200"),
                                                  QJsonObject{{QStringLiteral("grpAgreements"), QJsonArray()}})));
    // The answer is held back until release() below, so that the dialog can be gone before the
    // application succeeds.
    QVERIFY(m_fake.setRoute(apply, KXJsonApiFake::Hold, KXApiTestTools::reply(QStringLiteral("200")), 30));
    CFriendAlliancePage page(1);
    page.InitBusinessGroupPage();
    settle();
    // Taken as the baseline after the first load, so that the reload caused by the application can
    // be counted on its own.
    const int loads = m_fake.requests(kJoined).size();

    // Search, open the group, apply, and close the dialog while the
    // application is out.
    QTimer driver;
    driver.setInterval(5);
    // Each tick looks at the dialog's state and takes at most one step: search, open the first
    // card, apply, close. The order of the branches matters: the sent application is checked
    // first, so the dialog is closed as soon as the request is out and apply is not clicked again.
    // The search runs only while the name field is empty, so it is started once.
    connect(&driver, &QTimer::timeout, this, [this, apply] {
        auto *dialog = qobject_cast<AddGroupDlg *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QList<CGroupinfo *> cards = dialog->ui.AllianceWidget->findChildren<CGroupinfo *>();
        if (!m_fake.requests(apply).isEmpty()) {
            dialog->reject();
        } else if (dialog->ui.stackedWidgetAddgroup->currentIndex() == 1) {
            // While the button is still disabled the tick does nothing, and a later one tries
            // again.
            if (dialog->ui.pushButtonapplygroup->isEnabled())
                dialog->ui.pushButtonapplygroup->click();
        } else if (!cards.isEmpty()) {
            cards.first()->applyButton()->click();
        } else if (dialog->ui.pushButtonSearch->isEnabled() && dialog->ui.lineEditName->text().isEmpty()) {
            dialog->ui.lineEditName->setText(QStringLiteral("群"));
            dialog->ui.pushButtonSearch->click();
        }
    });
    driver.start();
    // Runs the whole dialog: the timer keeps firing in its event loop, and the call returns once
    // the driver has rejected it.
    page.on_pushButtonAdd_clicked();
    driver.stop();
    // The dialog has to be gone already at this point; otherwise the released answer would not
    // test the case of a reply that outlives it.
    QVERIFY(page.findChildren<AddGroupDlg *>().isEmpty());
    QCOMPARE(m_fake.requests(apply).size(), 1);

    QVERIFY(m_fake.release(apply));
    // The reload follows the reply asynchronously, hence the retrying comparison. One request more
    // than the baseline is expected, and no box may appear.
    QTRY_COMPARE(m_fake.requests(kJoined).size(), loads + 1);
    settle();
    QCOMPARE(m_boxes->texts, QStringList());
}

// QTEST_MAIN creates the application object that the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CFriendAlliancePage)
#include "tst_CFriendAlliancePage.moc"
