#pragma once

#include <QStyledItemDelegate>
#include <QTextOption>

// A long text (from one role) wrapped to the cell width in the value
// columns of a yellow-page table; the row grows to fit. Keeps one wrapped
// text for all its cells, re-read only when the cell width changes.
class CMuchTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CMuchTextDelegate(int role, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_role;
    mutable int m_lastWidth = 0;
    QTextOption m_textOption;
    mutable QString m_text;
};
