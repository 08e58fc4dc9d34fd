#pragma once

#include <QPointer>
#include <QTreeView>
#include <QVector>

class QAbstractItemDelegate;
class QHeaderView;

// The client's flat table: a tree view without indentation with the client's
// look. Columns of width -1 (installColumnWidth) share the free width at
// each resize; row heights live in the contact model's size-hint role of
// column 0, so rowHeight and setRowHeight work only over a contact table
// model. Delegates set per column have their button states reset on every
// mouse move and focus loss.
class CTableView : public QTreeView
{
public:
    explicit CTableView(QWidget *parent = nullptr);

    // Not owned; every delegate handed in is remembered, duplicates included.
    void setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate);
    void installColumnWidth(const QVector<int> &widths) { m_columnWidths = widths; }
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    void selectRow(int row);
    int getSelectRow() const;
    QHeaderView *horizontalHeader() const { return header(); }
    void endEditor(QWidget *editor);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void resetAllDelegate();

private:
    // Guarded: a delegate destroyed before the view is skipped.
    QList<QPointer<QAbstractItemDelegate>> m_delegates;
    QVector<int> m_columnWidths;
};
