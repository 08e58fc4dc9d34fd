#pragma once

#include <QTableWidget>

class CKXTableContentWidget;
class CKXTableItem;
class ITableItemWidgetData;

// A table whose cells carry custom widgets. GUI thread only.
class CKXTable : public QTableWidget
{
public:
    explicit CKXTable(QWidget *parent = nullptr);
    ~CKXTable() override;

    // The table owns the object; setting another does not delete the previous one.
    void setItemData(ITableItemWidgetData *data) { m_itemData = data; }
    ITableItemWidgetData *getItemData() const { return m_itemData; }

    // Puts a new cell item showing widget (not null) at (row, column),
    // replacing what was there.
    CKXTableItem *addTableItem(int row, int column, CKXTableContentWidget *widget);

private:
    ITableItemWidgetData *m_itemData = nullptr;
};
