/*
 * Draws one icon per cell, its picture chosen by the hover flag that the base's mouse handling
 * keeps in the record.
 */
#include "business/widgets/delegates/CDelItemDelegate.h"

#include <QPainter>

CDelItemDelegate::CDelItemDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    // A 100 by 50 cell leaves a 30 by 20 icon.
    setPosition(35, 15, -35, -15);
}

void CDelItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    QStyleOptionButton *button = lookUpButtons(index).first();
    // Set at every paint, because scrolling and resizing move the cell and clicks are tested
    // against this rectangle.
    button->rect = positioned(option.rect);
    const QString picture = (button->state & QStyle::State_MouseOver)
                                ? QStringLiteral(":/Resources/friendpage/del_hover.png")
                                : QStringLiteral(":/Resources/friendpage/del_nor.png");
    painter->drawPixmap(button->rect, QPixmap(picture));
}
