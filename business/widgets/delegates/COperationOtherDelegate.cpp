/*
 * Draws a single button inset in the cell and leaves its rectangle in the record for the base's
 * click test.
 */
#include "business/widgets/delegates/COperationOtherDelegate.h"

#include "business/widgets/delegates/KXButtonLook.h"

#include <QPainter>
#include <QTextOption>

COperationOtherDelegate::COperationOtherDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    setButtonsName({QStringLiteral("发消息")});
}

void COperationOtherDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    // first() needs a record, so the list of names must not be empty.
    QStyleOptionButton *button = lookUpButtons(index).first();
    painter->save();
    // A 120 by 40 cell gives a 100 by 20 button.
    button->rect = option.rect.adjusted(10, 10, -10, -10);
    KXButtonLook::paintButton(painter, KXButtonLook::Kind::Outlined, button->state, button->rect,
                              button->rect.translated(0, -2), button->text, QTextOption(Qt::AlignCenter), true);
    // Changes the pen, so it stays inside save and restore.
    paintBottomBorder(painter, option.rect);
    painter->restore();
}
