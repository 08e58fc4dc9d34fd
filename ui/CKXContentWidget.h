#pragma once

#include <QWidget>

class CKXList;
class CKXListItem;

// Base of the row widgets of a CKXList: knows its list and its row and
// paints itself from the list's theme and item-data object.
class CKXContentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CKXContentWidget(QWidget *parent = nullptr);
    ~CKXContentWidget() override;

    // Binds the widget to a row; the list is the row's list when it is a CKXList.
    void setListItem(CKXListItem *item);
    CKXListItem *getListItem() const { return m_item; }
    CKXList *getList() const { return m_list; }

    virtual void setStick(bool stick); // the row was stuck or unstuck
    virtual void updateContent();

protected:
    CKXList *m_list = nullptr;
    CKXListItem *m_item = nullptr;
};
