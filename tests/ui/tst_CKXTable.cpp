/*
 * Checks how a CKXTable ties a cell's item to its content widget and when it frees its item data.
 * addTableItem() links table, item and widget to one another, and a second call on the same cell
 * replaces both item and widget. Ownership is observed through a counter raised by the data
 * object's destructor.
 */
#include "ui/CKXTable.h"

#include "ui/CKXTableContentWidget.h"
#include "ui/CKXTableItem.h"
#include "ui/ITableItemWidgetData.h"

#include <QtTest>

namespace {

class CountingData : public ITableItemWidgetData
{
public:
    // The counter is written on destruction, so it must outlive the table that holds this object.
    explicit CountingData(int *deleted) : m_deleted(deleted) {}
    ~CountingData() override { ++*m_deleted; }
    QString getAvatar(CKXTableItem *) override { return {}; }
    QString getTitle(CKXTableItem *) override { return {}; }
    QString getSubTitle(CKXTableItem *) override { return {}; }
    QString getTime(CKXTableItem *) override { return {}; }

private:
    int *m_deleted;
};

} // namespace

class tst_CKXTable : public QObject
{
    Q_OBJECT
private slots:
    void addTableItemBindsBothWays();
    void secondItemOnSameCellWins();
    void updateWithoutWidgetDoesNothing();
    void ownsItemData();
};

void tst_CKXTable::addTableItemBindsBothWays()
{
    CKXTable table;
    // Cell (1, 1) exists only with two rows and two columns, since indexes start at 0.
    table.setRowCount(2);
    table.setColumnCount(2);
    auto *widget = new CKXTableContentWidget;
    CKXTableItem *item = table.addTableItem(1, 1, widget);
    QCOMPARE(table.item(1, 1), item);
    QCOMPARE(table.cellWidget(1, 1), widget);
    QCOMPARE(widget->getTable(), &table);
    QCOMPARE(widget->getTableItem(), item);
    QCOMPARE(item->getContentWidget(), widget);
    item->setSessionID(QStringLiteral("s1"));
    CKXTableItem copy(*item);
    QCOMPARE(copy.getSessionID(), QStringLiteral("s1"));
    // Copying an item shares the widget pointer and does not clone the widget.
    QCOMPARE(copy.getContentWidget(), widget);
}

void tst_CKXTable::secondItemOnSameCellWins()
{
    CKXTable table;
    table.setRowCount(1);
    table.setColumnCount(1);
    table.addTableItem(0, 0, new CKXTableContentWidget);
    auto *second = new CKXTableContentWidget;
    CKXTableItem *item = table.addTableItem(0, 0, second);
    QCOMPARE(table.item(0, 0), item);
    QCOMPARE(table.cellWidget(0, 0), second);
}

void tst_CKXTable::updateWithoutWidgetDoesNothing()
{
    // Belongs to no table and has no widget, so update() must cope with a null one.
    CKXTableItem item;
    item.update();
    QVERIFY(!item.getContentWidget());
}

void tst_CKXTable::ownsItemData()
{
    int deleted = 0;
    {
        CKXTable table;
        table.setItemData(new CountingData(&deleted));
    }
    QCOMPARE(deleted, 1);
}

QTEST_MAIN(tst_CKXTable)
#include "tst_CKXTable.moc"
