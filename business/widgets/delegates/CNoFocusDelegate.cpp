/*
 * Hands each cell to the shared helper, which clears the focus state in a copy of the option
 * before standard painting.
 */
#include "business/widgets/delegates/CNoFocusDelegate.h"

#include "business/widgets/delegates/CStyledItemDelegate.h"

CNoFocusDelegate::CNoFocusDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void CNoFocusDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintWithoutFocus(this, painter, option, index);
}
