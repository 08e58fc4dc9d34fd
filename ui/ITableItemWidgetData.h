#pragma once

#include <QString>

class CKXTableItem;

// Gives the cell widgets of a CKXTable their content. One object serves all
// cells; the table owns it. The library itself never calls it.
class ITableItemWidgetData
{
public:
    ITableItemWidgetData() = default;
    ITableItemWidgetData(const ITableItemWidgetData &) = default;
    ITableItemWidgetData &operator=(const ITableItemWidgetData &) = default;
    virtual ~ITableItemWidgetData() = default;

    virtual QString getAvatar(CKXTableItem *item) = 0;
    virtual QString getTitle(CKXTableItem *item) = 0;
    virtual QString getSubTitle(CKXTableItem *item) = 0;
    virtual QString getTime(CKXTableItem *item) = 0;
};
