/*
 * Tests the base table model through a small subclass that supplies column titles, because the
 * number of columns comes from them. Rows go in through the model's own insert calls, and the
 * tests read back roles, row counts and the change signals caught by signal spies. Role 474 is the
 * check flag, which is kept per row.
 */
#include "ui/CKXAbstractTableModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The base model has no way to fill its titles; a derived model does.
class TitledModel : public CKXAbstractTableModel
{
public:
    explicit TitledModel(const QStringList &titles)
        : CKXAbstractTableModel(QFont(QStringLiteral("WenQuanYi Micro Hei"), 11))
    {
        m_titles = titles;
    }
};

} // namespace

class tst_CKXAbstractTableModel : public QObject
{
    Q_OBJECT
private slots:
    void newModelHasNoColumns();
    void dataAnswersFontAndCheckOnly();
    void checkFlag_data();
    void checkFlag();
    void insertAndDelete();
    void insertItemsReplaces();
    void headers();
};

void tst_CKXAbstractTableModel::newModelHasNoColumns()
{
    // Without titles a row can exist while the model has no columns, so there is no valid cell
    // range for dataChanged.
    CKXAbstractTableModel model(QFont(), nullptr);
    model.InsertItem({QStringLiteral("a")});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 0);
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    model.UpdateItems(); // no cell to report
    QCOMPARE(spy.count(), 0);
}

void tst_CKXAbstractTableModel::dataAnswersFontAndCheckOnly()
{
    TitledModel model({QStringLiteral("名称"), QStringLiteral("数量")});
    model.InsertItem({QStringLiteral("a"), QStringLiteral("1")});
    const QModelIndex cell = model.index(0, 1);
    // The base model returns no text even for a filled cell; showing it is left to derived models.
    QVERIFY(!model.data(cell, Qt::DisplayRole).isValid());
    QCOMPARE(model.data(cell, Qt::FontRole).value<QFont>().family(), QStringLiteral("WenQuanYi Micro Hei"));
    // Asked on the second column, as the flag does not depend on the column. A new row starts
    // unchecked.
    QCOMPARE(model.data(cell, 474).toBool(), false);
    QVERIFY(!model.data(QModelIndex(), Qt::FontRole).isValid());
}

void tst_CKXAbstractTableModel::checkFlag_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("checked");
    QTest::newRow("check role, 1") << 474 << QVariant(1) << true << true;
    // The row is already unchecked, yet the call is accepted and still signals one change.
    QTest::newRow("check role, false") << 474 << QVariant(false) << true << false;
    QTest::newRow("display role") << int(Qt::DisplayRole) << QVariant(1) << false << false;
}

void tst_CKXAbstractTableModel::checkFlag()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(bool, checked);
    TitledModel model({QStringLiteral("a")});
    model.InsertItem({QStringLiteral("x")});
    QSignalSpy spy(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(0, 0), value, role), accepted);
    QCOMPARE(model.data(model.index(0, 0), 474).toBool(), checked);
    // A refused role must stay silent as well as return false.
    QCOMPARE(spy.count(), accepted ? 1 : 0);
}

void tst_CKXAbstractTableModel::insertAndDelete()
{
    TitledModel model({QStringLiteral("a")});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.InsertItem({QStringLiteral("second")});
    model.setData(model.index(0, 0), true, 474);
    model.InsertItemfront({QStringLiteral("first")});
    QCOMPARE(inserted.count(), 2);
    // The arguments of rowsInserted are parent, first and last, so this is the first row of the
    // second insertion: 0, the front.
    QCOMPARE(inserted.at(1).at(1).toInt(), 0);
    QCOMPARE(model.data(model.index(0, 0), 474).toBool(), false); // the flag moved with its row
    QCOMPARE(model.data(model.index(1, 0), 474).toBool(), true);
    model.DelItem(-1);
    // Row numbers run from 0 to 1 here, so -1 and 2 both lie just outside and must be ignored.
    model.DelItem(model.rowCount());
    QCOMPARE(removed.count(), 0);
    model.DelItem(0);
    QCOMPARE(model.rowCount(), 1);
    // Deleting the unchecked front row moves the checked one back to row 0 with its flag.
    QCOMPARE(model.data(model.index(0, 0), 474).toBool(), true);
}

void tst_CKXAbstractTableModel::insertItemsReplaces()
{
    TitledModel model({QStringLiteral("a")});
    model.InsertItem({QStringLiteral("old")});
    // The spies start after "old" is in, so they count only the replacement.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.InsertItems({{QStringLiteral("x")}, {QStringLiteral("y")}, {QStringLiteral("z")}});
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // The three rows are announced as one range, 0 to 2.
    QCOMPARE(inserted.at(0).at(2).toInt(), 2);
    QCOMPARE(model.rowCount(), 3);
    model.InsertItems({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(removed.count(), 2);
    // An empty list removes the old rows but announces no insertion, since an empty range cannot
    // be described by first and last.
    QCOMPARE(inserted.count(), 1);
}

void tst_CKXAbstractTableModel::headers()
{
    TitledModel model({QStringLiteral("名称")});
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("名称"));
    // One title means section 1 is already past the end.
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(model.headerData(0, Qt::Vertical, Qt::FontRole).isValid());
}

// The tests use QFont, which needs a GUI application.
QTEST_MAIN(tst_CKXAbstractTableModel)
#include "tst_CKXAbstractTableModel.moc"
