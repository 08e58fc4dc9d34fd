/*
 * Raises a row's height hint to 30 px and leaves larger ones alone: 18 becomes 30, 42 stays 42.
 */
#include "business/widgets/editors/ComboBoxDelegate.h"

ComboBoxDelegate::ComboBoxDelegate(QObject *parent) : QItemDelegate(parent) {}

QSize ComboBoxDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QItemDelegate::sizeHint(option, index);
    if (size.height() < 30)
        size.setHeight(30);
    return size;
}
