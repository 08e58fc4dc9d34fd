/*
 * Binds an item widget to its item and takes the tree from that item.
 */
#include "ui/CKXTreeContentWidget.h"

#include "ui/CKXTree.h"
#include "ui/CKXTreeItem.h"

CKXTreeContentWidget::CKXTreeContentWidget(QWidget *parent)
    : QWidget(parent)
{
}

CKXTreeContentWidget::~CKXTreeContentWidget() = default;

void CKXTreeContentWidget::setTreeItem(CKXTreeItem *item)
{
    m_item = item;
    // Null as well when the item is in no tree.
    m_tree = item ? dynamic_cast<CKXTree *>(item->treeWidget()) : nullptr;
}
