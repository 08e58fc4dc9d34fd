/*
 * Pairs each new cell item with its widget by giving both a pointer to the other, and deletes the
 * attached item data on destruction.
 */
#include "ui/CKXTable.h"

#include "ui/CKXTableContentWidget.h"
#include "ui/CKXTableItem.h"
#include "ui/ITableItemWidgetData.h"

CKXTable::CKXTable(QWidget *parent)
    : QTableWidget(parent)
{
}

CKXTable::~CKXTable()
{
    delete m_itemData;
}

CKXTableItem *CKXTable::addTableItem(int row, int column, CKXTableContentWidget *widget)
{
    auto *item = new CKXTableItem;
    setItem(row, column, item);
    setCellWidget(row, column, widget);
    if (widget) {
        widget->setTable(this);
        widget->setTableItem(item);
    }
    item->setContentWidget(widget);
    return item;
}
