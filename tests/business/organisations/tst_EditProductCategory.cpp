/*
 * Drives a category dialog with a first-level, a second-level and a chosen column against a fake
 * JSON server. A case builds the dialog, lets the replies arrive with settle(), clicks row buttons
 * found by name and reads the columns back. Both levels are read from one path, so a case that
 * wants its own second level replaces the route after the first level has arrived. The fake server
 * is shared by the run, and init() puts the normal first level back before each case.
 */
#include "business/organisations/EditProductCategory.h"

#include "business/contacts/CategoryWidgetItem.h"
#include "business/widgets/CReadFailedLine.h"
#include "tests/business/KXApiTestTools.h"
#include "tests/business/contacts/KXContactsTestRig.h"
#include "tests/fixtures/KXJsonApiFake.h"

#include <QJsonArray>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The parentID sent along tells which level is wanted: 0 for the first, otherwise the id of the
// expanded category.
const QString kCatalogue = QStringLiteral("/lun/gca033");

QJsonObject record(int id, const QString &name, int parent, int children, int level)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("parentID"), parent},
            {QStringLiteral("childCnt"), children},
            {QStringLiteral("level"), level}};
}

QString catalogue(const QJsonArray &records)
{
    return KXApiTestTools::reply(QStringLiteral("200"), QJsonObject{{QStringLiteral("industryList"), records}});
}

// The first level in reply order: an expandable category, two plain ones, a
// stray second-level record and one with a negative child count.
QString firstLevel()
{
    // Expected first column: ids 2, 3, 1. Record 9 drops out for its parent 1, record 4 for its
    // count of -1, and record 1, with 3 children, moves behind the childless ones.
    return catalogue({record(1, QStringLiteral("机油"), 0, 3, 1), record(2, QStringLiteral("轮胎"), 0, 0, 1),
                      record(9, QStringLiteral("子类"), 1, 0, 2), record(3, QStringLiteral("灯具"), 0, 0, 1),
                      record(4, QStringLiteral("坏数"), 0, -1, 1)});
}

CategoryWidgetItem *row(QListWidget *list, int index)
{
    // Null if the item's widget is of another class. names() and rowNamed() use the result
    // directly, so they suit only lists whose items all hold a CategoryWidgetItem.
    return qobject_cast<CategoryWidgetItem *>(list->itemWidget(list->item(index)));
}

QStringList names(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << row(list, i)->getCategoryName();
    return texts;
}

// Returns the first match, or null if there is none. The cases click the result at once, so the
// name has to be in the column by then.
CategoryWidgetItem *rowNamed(QListWidget *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i)
        if (row(list, i)->getCategoryName() == name)
            return row(list, i);
    return nullptr;
}

OrganCategoryInfo category(int id, const QString &name)
{
    OrganCategoryInfo info;
    info.id = id;
    info.categoryName = name;
    return info;
}

// Presses a button of the dialog once its event loop runs; the result of exec().
int runAndPress(EditProductCategory &editor, const QString &button)
{
    // exec() does not return until the dialog closes, so the click is queued beforehand; the zero
    // timer fires once exec() runs its event loop.
    QTimer::singleShot(0, &editor, [&editor, button] { editor.findChild<QPushButton *>(button)->click(); });
    return editor.exec();
}

} // namespace

class tst_EditProductCategory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstColumnOrder();
    void choosingExpandingAndDeleting();
    void confirmReturnsChoiceById();
    void currentChoiceKept_data();
    void currentChoiceKept();
    void cancelLeavesSelectionEmpty();
    void failedCatalogueReadSaysSoInPlace_data();
    void failedCatalogueReadSaysSoInPlace();

private:
    QTemporaryDir m_dir;
    KXJsonApiFake m_fake;
};

void tst_EditProductCategory::initTestCase()
{
    KXContactsTestRig::start(m_dir, m_fake);
}

void tst_EditProductCategory::init()
{
    // Route first, then reset(): the route survives the reset, since firstColumnOrder() gets this
    // answer without setting one.
    QVERIFY(m_fake.setRoute(kCatalogue, KXJsonApiFake::Json, firstLevel()));
    QVERIFY(m_fake.reset());
}

void tst_EditProductCategory::firstColumnOrder()
{
    EditProductCategory editor;
    KXContactsTestRig::settle();

    // Plain categories first, expandable ones after, each in reply order;
    // nothing of another parent or with a negative count.
    QCOMPARE(names(editor.firstColumn()), QStringList({"轮胎", "灯具", "机油"}));
    // The tip tells the two kinds of row apart: 机油 has 3 children and expands, 轮胎 has none and is
    // added.
    QCOMPARE(row(editor.firstColumn(), 2)->button()->toolTip(), QStringLiteral("展开"));
    QCOMPARE(row(editor.firstColumn(), 0)->button()->toolTip(), QStringLiteral("添加"));
    // The first request is the dialog's own read of the first level, made without any click.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCatalogue).first(),
             QVariantMap({{"parentID", 0}, {"keyWord", QString()}}));
}

void tst_EditProductCategory::choosingExpandingAndDeleting()
{
    EditProductCategory editor;
    KXContactsTestRig::settle();
    // Set only after the first level has settled, or the dialog would fill its first column from
    // this answer. 三级 has parent 11 rather than 1, so it must not appear under 机油.
    QVERIFY(m_fake.setRoute(kCatalogue, KXJsonApiFake::Json,
                            catalogue({record(11, QStringLiteral("全合成"), 1, 5, 2),
                                       record(12, QStringLiteral("三级"), 11, 0, 3),
                                       record(13, QStringLiteral("半合成"), 1, 0, 2)})));

    // Clicked twice on purpose: a category already chosen is not added again, so 轮胎 appears once
    // in the chosen column below.
    rowNamed(editor.firstColumn(), QStringLiteral("轮胎"))->button()->click();
    rowNamed(editor.firstColumn(), QStringLiteral("轮胎"))->button()->click();
    rowNamed(editor.firstColumn(), QStringLiteral("机油"))->button()->click();
    KXContactsTestRig::settle();
    // 1 is the id of 机油; its button asks for the children and leaves the chosen column alone.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCatalogue).last().value("parentID").toInt(), 1);
    QCOMPARE(names(editor.secondColumn()), QStringList({"全合成", "半合成"}));

    // A second-level row adds its category whatever its own child count.
    rowNamed(editor.secondColumn(), QStringLiteral("全合成"))->button()->click();
    QCOMPARE(names(editor.chosenColumn()), QStringList({"轮胎", "全合成"}));

    // In the chosen column the button removes the row. Adding 轮胎 once more puts it at the end, as
    // its former place is not remembered.
    rowNamed(editor.chosenColumn(), QStringLiteral("轮胎"))->button()->click();
    QCOMPARE(names(editor.chosenColumn()), QStringList({"全合成"}));
    rowNamed(editor.firstColumn(), QStringLiteral("轮胎"))->button()->click();
    QCOMPARE(names(editor.chosenColumn()), QStringList({"全合成", "轮胎"}));
}

void tst_EditProductCategory::confirmReturnsChoiceById()
{
    EditProductCategory editor;
    // Id 30 is passed twice but shown once, at its first place. A category picked afterwards is
    // appended to these.
    editor.getInitParam({category(30, QStringLiteral("刹车片")), category(5, QStringLiteral("雨刮")),
                         category(30, QStringLiteral("刹车片"))});
    KXContactsTestRig::settle();
    rowNamed(editor.firstColumn(), QStringLiteral("灯具"))->button()->click();
    QCOMPARE(names(editor.chosenColumn()), QStringList({"刹车片", "雨刮", "灯具"}));

    QCOMPARE(runAndPress(editor, QStringLiteral("okButton")), int(QDialog::Accepted));
    // The result is a map sorted by id, so the column order 30, 5, 3 comes back as 3, 5, 30. A
    // caller that takes the first entry gets the smallest id, not the first choice.
    const QMap<int, QString> expected{{3, QStringLiteral("灯具")}, {5, QStringLiteral("雨刮")},
                                      {30, QStringLiteral("刹车片")}};
    QCOMPARE(editor.getSelectedCategorys(), expected);
    QCOMPARE(editor.getSelectedCategorys().firstKey(), 3);
}

void tst_EditProductCategory::currentChoiceKept_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");

    // A refusal, a broken connection and a normal answer. Even the normal one lists neither id 8
    // nor id 6, so the choice must not be filtered by what the catalogue holds.
    QTest::newRow("catalogue refused") << QString::fromLatin1(KXJsonApiFake::Json)
                                       << KXApiTestTools::reply(QStringLiteral("500"));
    QTest::newRow("connection reset") << QString::fromLatin1(KXJsonApiFake::Refuse) << QString();
    QTest::newRow("catalogue arrives") << QString::fromLatin1(KXJsonApiFake::Json) << firstLevel();
}

// The company's current categories are on show and come back on confirming
// whether or not the catalogue could be read.
void tst_EditProductCategory::currentChoiceKept()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QVERIFY(m_fake.setRoute(kCatalogue, behaviour, body));

    EditProductCategory editor;
    // The choice is compared before and after settle(): it has to appear from these arguments
    // alone, and neither a reply nor a failure may clear it.
    editor.getInitParam({category(8, QStringLiteral("滤清器")), category(6, QStringLiteral("火花塞"))});
    QCOMPARE(names(editor.chosenColumn()), QStringList({"滤清器", "火花塞"}));
    KXContactsTestRig::settle();
    QCOMPARE(names(editor.chosenColumn()), QStringList({"滤清器", "火花塞"}));

    QCOMPARE(runAndPress(editor, QStringLiteral("okButton")), int(QDialog::Accepted));
    const QMap<int, QString> expected{{6, QStringLiteral("火花塞")}, {8, QStringLiteral("滤清器")}};
    QCOMPARE(editor.getSelectedCategorys(), expected);
}

void tst_EditProductCategory::cancelLeavesSelectionEmpty()
{
    EditProductCategory editor;
    // Starting with a category makes the empty result meaningful: the initial choice does not leak
    // into getSelectedCategorys() when the dialog is cancelled.
    editor.getInitParam({category(8, QStringLiteral("滤清器"))});
    KXContactsTestRig::settle();
    QCOMPARE(runAndPress(editor, QStringLiteral("cancelButton")), int(QDialog::Rejected));
    QVERIFY(editor.getSelectedCategorys().isEmpty());
}

void tst_EditProductCategory::failedCatalogueReadSaysSoInPlace_data()
{
    QTest::addColumn<bool>("expanding"); // the second level of 机油, else the first level
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");

    // Expected both for silence and for a body that breaks off and cannot be parsed. A refusal
    // shows the server's own words instead.
    const QString silent = QStringLiteral("品类加载失败：服务器没有应答，请检查网络。");
    QTest::newRow("first level, no answer") << false << QString::fromLatin1(KXJsonApiFake::Hang) << QString()
                                            << silent;
    QTest::newRow("first level, refused") << false << QString::fromLatin1(KXJsonApiFake::Json)
                                          << KXContactsTestRig::refused(QStringLiteral("系统繁忙"))
                                          << QStringLiteral("品类加载失败：系统繁忙");
    QTest::newRow("second level, broken reply") << true << QString::fromLatin1(KXJsonApiFake::Json)
                                                << QStringLiteral("{\"retCode\":") << silent;
}

// A catalogue read that failed says so in the dialog rather than leave a
// column empty, and its link reads that level again.
void tst_EditProductCategory::failedCatalogueReadSaysSoInPlace()
{
    QFETCH(bool, expanding);
    QFETCH(QString, behaviour);
    QFETCH(QString, body);
    QFETCH(QString, text);

    const KXApiTestTools::OneAttempt quick(true); // the fake's silence is given up on at once
    // Building the dialog starts the first-level read, so a failure of that level must be in place
    // before the constructor. For the second level the first has to succeed, and the route changes
    // just before the click.
    if (!expanding)
        QVERIFY(m_fake.setRoute(kCatalogue, behaviour, body, 5));
    EditProductCategory editor;
    KXContactsTestRig::settle();
    auto *line = editor.findChild<CReadFailedLine *>();
    QVERIFY(line);
    if (expanding) {
        // The dialog is never shown here, so isVisible() would be false in any state.
        // isVisibleTo() tells whether the line would appear together with the dialog.
        QVERIFY(!line->isVisibleTo(&editor));
        QVERIFY(m_fake.setRoute(kCatalogue, behaviour, body, 5));
        rowNamed(editor.firstColumn(), QStringLiteral("机油"))->button()->click();
        KXContactsTestRig::settle();
    }
    QVERIFY(line->isVisibleTo(&editor));
    QCOMPARE(line->text(), text);

    const QString answer = expanding ? catalogue({record(11, QStringLiteral("全合成"), 1, 0, 2)}) : firstLevel();
    QVERIFY(m_fake.setRoute(kCatalogue, KXJsonApiFake::Json, answer));
    line->retryButton()->click();
    KXContactsTestRig::settle();
    // The last request shows which level was read again: 1 for the children of 机油, 0 for the first
    // level. A retry that began from the top would send 0 in both cases.
    QCOMPARE(KXApiTestTools::sentParams(m_fake, kCatalogue).last().value("parentID").toInt(), expanding ? 1 : 0);
    QVERIFY(!line->isVisibleTo(&editor));
    if (expanding)
        QCOMPARE(names(editor.secondColumn()), QStringList({"全合成"}));
    else
        QCOMPARE(names(editor.firstColumn()), QStringList({"轮胎", "灯具", "机油"}));
}

QTEST_MAIN(tst_EditProductCategory)
#include "tst_EditProductCategory.moc"
