#pragma once

#include <QString>

class CKXTreeItem;

// Gives the item widgets of a CKXTree their avatar, name, initials and
// shared flag. One object serves all items; the tree owns it.
class ITreeItemWidgetData
{
public:
    ITreeItemWidgetData() = default;
    ITreeItemWidgetData(const ITreeItemWidgetData &) = default;
    ITreeItemWidgetData &operator=(const ITreeItemWidgetData &) = default;
    virtual ~ITreeItemWidgetData() = default;

    virtual QString getAvatar(CKXTreeItem *item) = 0;
    virtual QString getName(CKXTreeItem *item) = 0;
    virtual QString getInitials(CKXTreeItem *item) = 0;
    virtual bool isShared(CKXTreeItem *item) = 0;
};
