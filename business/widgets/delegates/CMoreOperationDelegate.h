#pragma once

#include "business/widgets/delegates/CStyledItemDelegate.h"

// A row of text links, one per button name, laid out by text width; a
// click reports the link's position. Over a staff table a row can ask to
// show only the first link.
class CMoreOperationDelegate : public CStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CMoreOperationDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
