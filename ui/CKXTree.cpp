/*
 * Creates top-level items bound to their widgets, and deletes the attached item data on
 * destruction.
 */
#include "ui/CKXTree.h"

#include "ui/CKXTreeContentWidget.h"
#include "ui/ITreeItemWidgetData.h"

CKXTree::CKXTree(QWidget *parent)
    : QTreeWidget(parent)
{
}

CKXTree::~CKXTree()
{
    delete m_itemData;
}

CKXTreeItem *CKXTree::addTreeItem(FriendItemType type, const QString &identify, CKXTreeContentWidget *widget,
                                  int height)
{
    // The constructor puts the item into the tree, which setItemWidget() and setTreeItem() below
    // depend on.
    auto *item = new CKXTreeItem(this);
    setItemWidget(item, 0, widget);
    if (widget)
        widget->setTreeItem(item);
    item->setItemIdentify(type, identify);
    item->setItemHeight(height);
    return item;
}

void CKXTree::endUpdateTree()
{
}
