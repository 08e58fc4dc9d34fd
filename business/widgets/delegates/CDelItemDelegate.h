#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// A delete icon in the cell; a click reports button 0.
class CDelItemDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CDelItemDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
