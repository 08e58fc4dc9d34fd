#pragma once

#include <QStyledItemDelegate>

// Paints every cell as QStyledItemDelegate does, without the focus frame.
class CNoFocusDelegate : public QStyledItemDelegate
{
public:
    explicit CNoFocusDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
