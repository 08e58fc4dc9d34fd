#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// One outlined button "发消息"; a click reports button 0.
class COperationOtherDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit COperationOtherDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
