#pragma once

#include <QWidget>

class CKXTree;
class CKXTreeItem;

// Base of the item widgets of a CKXTree: knows its tree and its item and
// repaints itself from the item in updateContent().
class CKXTreeContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CKXTreeContentWidget(QWidget *parent = nullptr);
    ~CKXTreeContentWidget() override;

    // Binds the widget; the tree is the item's tree when it is a CKXTree.
    void setTreeItem(CKXTreeItem *item);
    CKXTreeItem *getTreeItem() const { return m_item; }
    CKXTree *getTree() const { return m_tree; }

    virtual void updateContent() = 0;

protected:
    CKXTree *m_tree = nullptr;
    CKXTreeItem *m_item = nullptr;
};
