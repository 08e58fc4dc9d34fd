/*
 * Runs gridLayoutSize over a table of area widths and tile counts, and compares the rows, columns
 * and total size it reports for tiles of 100 x 50 with gaps of 10.
 */
#include "business/shell/ShellUtils.h"

#include <QtTest>

class tst_ShellUtils : public QObject
{
    Q_OBJECT
private slots:
    void gridLayoutSize_data();
    void gridLayoutSize();
};

void tst_ShellUtils::gridLayoutSize_data()
{
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");

    // Tiles 100 x 50 with 10 between them.
    QTest::newRow("7 tiles, 3 columns")  << 320 << 7 << 3 << 3 << 3 * 50 + 2 * 10;
    QTest::newRow("exactly 3 columns")   << 320 << 3 << 1 << 3 << 50;
    // Three columns need 3 * 100 + 2 * 10 = 320, so at 319 only two fit and the third tile starts
    // a second row.
    QTest::newRow("one short of 3")      << 319 << 3 << 2 << 2 << 2 * 50 + 10;
    QTest::newRow("tile wider than area") << 99 << 5 << 0 << 0 << 40;
    QTest::newRow("no tiles")            << 320 << 0 << 0 << 3 << 40;
}

void tst_ShellUtils::gridLayoutSize()
{
    QFETCH(int, areaWidth);
    QFETCH(int, count);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, height);

    // Starting at -1 shows that both results are really written, also in the rows that expect 0.
    int gotRows = -1;
    int gotColumns = -1;
    const QSize size = ::gridLayoutSize(areaWidth, count, 100, 50, 10, &gotRows, &gotColumns);
    QCOMPARE(gotRows, rows);
    QCOMPARE(gotColumns, columns);
    QCOMPARE(size, QSize(areaWidth, height));
}

QTEST_GUILESS_MAIN(tst_ShellUtils)
#include "tst_ShellUtils.moc"
