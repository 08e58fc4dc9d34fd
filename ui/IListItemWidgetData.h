#pragma once

#include <QString>

class CKXListItem;

// Gives the rows of a CKXList their texts and numbers. One object serves all
// rows of a list (the row is always passed); the list owns it.
class IListItemWidgetData
{
public:
    IListItemWidgetData() = default;
    IListItemWidgetData(const IListItemWidgetData &) = default;
    IListItemWidgetData &operator=(const IListItemWidgetData &) = default;
    virtual ~IListItemWidgetData() = default;

    virtual QString getAvatar(CKXListItem *item) = 0;
    virtual QString getTitle(CKXListItem *item) = 0;
    virtual QString getSubTitle(CKXListItem *item) = 0;
    virtual QString getLastMessage(CKXListItem *item) = 0;
    virtual QString getUnionName(CKXListItem *item) = 0;
    virtual QString getTime(CKXListItem *item) = 0;
    virtual int getUnreadCount(CKXListItem *item) = 0;
};
