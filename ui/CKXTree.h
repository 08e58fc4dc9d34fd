#pragma once

#include "ui/CKXTreeItem.h"

#include <QTreeWidget>

class CKXTreeContentWidget;
class ITreeItemWidgetData;

// A tree whose items show a custom widget in column 0. Derived trees end a
// batch of changes in endUpdateTree(). GUI thread only.
class CKXTree : public QTreeWidget
{
public:
    explicit CKXTree(QWidget *parent = nullptr);
    ~CKXTree() override;

    // The tree owns the object; setting another does not delete the previous one.
    void setItemData(ITreeItemWidgetData *data) { m_itemData = data; }
    ITreeItemWidgetData *getItemData() const { return m_itemData; }

    // Appends a top-level item showing widget (not null); does not re-sort.
    CKXTreeItem *addTreeItem(FriendItemType type, const QString &identify, CKXTreeContentWidget *widget,
                             int height);
    virtual void endUpdateTree();

private:
    ITreeItemWidgetData *m_itemData = nullptr;
};
