/*
 * Gives a cell widget plain pointers back to its table and item, which CKXTable::addTableItem()
 * fills in.
 */
#pragma once

#include <QWidget>

class CKXTable;
class CKXTableItem;

// Base of the cell widgets of a CKXTable.
class CKXTableContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CKXTableContentWidget(QWidget *parent = nullptr);
    ~CKXTableContentWidget() override;

    void setTable(CKXTable *table) { m_table = table; }
    CKXTable *getTable() const { return m_table; }
    void setTableItem(CKXTableItem *item) { m_item = item; }
    CKXTableItem *getTableItem() const { return m_item; }

protected:
    // Both are null until set, and this class deletes neither.
    CKXTable *m_table = nullptr;
    CKXTableItem *m_item = nullptr;
};
