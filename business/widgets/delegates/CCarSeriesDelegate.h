#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// One row per maker: a 50 px head line (avatar, name, a plus or minus button
// with a caption; click: button 0) and, when the row has detail text, a box
// with the text wrapped to the cell width. Sizes each row to its content and
// the table to the sum of its rows: a paint that changes either height draws
// no head line, and the next paint at the new size does. Works only in a
// CTableView (its parent) over a contact table model.
class CCarSeriesDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CCarSeriesDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr int kHeadHeight = 50;
    static constexpr int kMinLineHeight = 16;
};
