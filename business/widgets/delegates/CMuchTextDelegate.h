#pragma once

#include <QStyledItemDelegate>
#include <QTextOption>

// A long text (from one role) wrapped to the cell width in the value
// columns of a yellow-page table; the row takes the wrapped height.
class CMuchTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CMuchTextDelegate(int role, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_role;
    QTextOption m_textOption;
};
