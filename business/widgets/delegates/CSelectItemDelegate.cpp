/*
 * Chooses a picture by the row's checked flag and records where it was drawn, so that the base can
 * report clicks on it. With another model it stops after the standard painting and makes no
 * record.
 */
#include "business/widgets/delegates/CSelectItemDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"

#include <QPainter>

CSelectItemDelegate::CSelectItemDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    // A 30 by 50 cell leaves a 16 by 16 mark.
    setPosition(7, 17, -7, -17);
}

void CSelectItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    const QPen pen = painter->pen();
    if (index.data(ContactRoles::Greyed).toInt() == 1) {
        // A greyed row has no mark to click, even if it had one before.
        lookUpButtons(index).first()->rect = QRect();
        fillGreyedRow(painter, option.rect);
    } else {
        QStyleOptionButton *button = lookUpButtons(index).first();
        button->rect = positioned(option.rect);
        const QString &picture =
            index.data(ContactRoles::Checked).toBool() ? m_checkedPicture : m_uncheckedPicture;
        // Without a picture path the rectangle is still set, so the cell stays clickable.
        if (!picture.isEmpty())
            painter->drawPixmap(button->rect, QPixmap(picture));
    }
    paintBottomBorder(painter, option.rect);
    // The grey fill and the border both change the pen.
    painter->setPen(pen);
}
