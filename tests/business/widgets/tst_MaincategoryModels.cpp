/*
 * Checks the two list models through one base pointer: a data row names the kind, makeModel builds
 * that model, and the tests read it through the generic item-model interface. Rows go in as string
 * lists, and the expected values tie each position in a list to a column or role, lists that are
 * too short included. The last test runs a chain of inserts, updates and removals under Qt's model
 * checker. Each test function builds its own model, so no rows carry over between cases.
 */
#include "business/widgets/CMaincategoryBrand.h"
#include "business/widgets/CMaincategoryCarSerises.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QtTest>

#include <memory>

namespace {

// Any kind other than "brand" gives the series model, so a misspelt kind in a data row tests the
// wrong class without an error.
std::unique_ptr<CFriendDataBaseModel> makeModel(const QString &kind)
{
    if (kind == QLatin1String("brand"))
        return std::make_unique<CMaincategoryBrand>();
    return std::make_unique<CMaincategoryCarSerises>();
}

} // namespace

class tst_MaincategoryModels : public QObject
{
    Q_OBJECT
private slots:
    void headers_data();
    void headers();
    void cells_data();
    void cells();
    void passesTheModelTester_data();
    void passesTheModelTester();
};

void tst_MaincategoryModels::headers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("brands") << "brand" << QStringList({"全删", "#", "品牌"});
    // The leading spaces belong to the expected titles, as the comparison is exact.
    QTest::newRow("series") << "series" << QStringList({"全删", "#", " 厂商", " 车系"});
}

void tst_MaincategoryModels::headers()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, titles);
    const auto model = makeModel(kind);
    QStringList shown;
    // The model's own column count drives the loop, so an extra or missing column fails as well,
    // through the length of the list.
    for (int section = 0; section < model->columnCount(); ++section)
        shown << model->headerData(section, Qt::Horizontal).toString();
    QCOMPARE(shown, titles);
}

void tst_MaincategoryModels::cells_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const QStringList brand{"博世", "B12"};
    // Fields 0 and 1 appear in columns 2 and 3; field 2 is read with UserRole + 1, and fields 3
    // and 4 with UserRole + 19 and + 20.
    const QStringList series{"一汽大众", "速腾", "x", "M1", "S9"};
    const QVariant left(int(Qt::AlignLeft | Qt::AlignVCenter));
    const QVariant centred(int(Qt::AlignCenter));
    // The number counts from 1: cells() puts the tested row at index 1, so 2 is shown.
    QTest::newRow("brand number") << "brand" << brand << 1 << int(Qt::DisplayRole) << QVariant(2);
    QTest::newRow("brand name") << "brand" << brand << 2 << int(Qt::DisplayRole) << QVariant("博世");
    QTest::newRow("brand delete column") << "brand" << brand << 0 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("brand number centred") << "brand" << brand << 1 << int(Qt::TextAlignmentRole) << centred;
    QTest::newRow("brand name left") << "brand" << brand << 2 << int(Qt::TextAlignmentRole) << left;
    QTest::newRow("brand id") << "brand" << brand << 0 << int(Qt::UserRole + 1) << QVariant("B12");
    // With one field there is no position 1 to read the id from, so the role must give an invalid
    // value.
    QTest::newRow("brand without id") << "brand" << QStringList{"博世"} << 2 << int(Qt::UserRole + 1) << QVariant();
    QTest::newRow("brand without fields") << "brand" << QStringList() << 2 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("brand check flag from the base") << "brand" << brand << 2 << int(Qt::UserRole + 8)
                                                    << QVariant(false);
    QTest::newRow("series number") << "series" << series << 1 << int(Qt::DisplayRole) << QVariant(2);
    QTest::newRow("maker") << "series" << series << 2 << int(Qt::DisplayRole) << QVariant("一汽大众");
    QTest::newRow("series") << "series" << series << 3 << int(Qt::DisplayRole) << QVariant("速腾");
    QTest::newRow("series left") << "series" << series << 3 << int(Qt::TextAlignmentRole) << left;
    QTest::newRow("series third field") << "series" << series << 0 << int(Qt::UserRole + 1) << QVariant("x");
    QTest::newRow("maker id") << "series" << series << 1 << int(Qt::UserRole + 19) << QVariant("M1");
    QTest::newRow("series id") << "series" << series << 1 << int(Qt::UserRole + 20) << QVariant("S9");
    QTest::newRow("two fields, no maker id") << "series" << QStringList{"一汽大众", "速腾"} << 1
                                             << int(Qt::UserRole + 19) << QVariant();
    QTest::newRow("one field, no series") << "series" << QStringList{"一汽大众"} << 3 << int(Qt::DisplayRole)
                                          << QVariant();
    QTest::newRow("series height from the base") << "series" << series << 3 << int(Qt::SizeHintRole)
                                                  << QVariant(QSize(0, 50));
}

void tst_MaincategoryModels::cells()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, fields);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    const auto model = makeModel(kind);
    // A row in front puts the tested one at index 1, so an answer wrongly taken from row 0 shows
    // up.
    model->InsertItem({"first"});
    model->InsertItem(fields);
    const QModelIndex index = model->index(1, column);
    QCOMPARE(index.data(role), expected);
    // Runs for every case, the row without fields too, so the text colour must not depend on the
    // contents.
    QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(QStringLiteral("#222222")));
    QCOMPARE(model->data(QModelIndex(), Qt::ForegroundRole), QVariant());
}

void tst_MaincategoryModels::passesTheModelTester_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("brands") << "brand";
    QTest::newRow("series") << "series";
}

void tst_MaincategoryModels::passesTheModelTester()
{
    QFETCH(QString, kind);
    const auto model = makeModel(kind);
    // Made before the first insert, because it checks the model on the signals of each change. It
    // is declared after the model, so it is destroyed first.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Rows of five, one and no fields make the tester read short lists too.
    model->InsertItems({{"a", "1", "", "m", "s"}, {"b"}, {}});
    model->InsertItemfront({"c", "2"});
    model->DelItem(2);
    model->updateItems();
    model->DelItems();
    QCOMPARE(model->rowCount(), 0);
}

QTEST_MAIN(tst_MaincategoryModels)
#include "tst_MaincategoryModels.moc"
