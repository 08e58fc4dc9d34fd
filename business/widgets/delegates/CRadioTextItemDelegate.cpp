/*
 * Draws a mark with a text beside it, taking the text and its colour from the roles that belong to
 * the checked or unchecked state. The record's rectangle spans mark and text, so a click on either
 * counts. A greyed row gets the grey fill and an empty rectangle instead.
 */
#include "business/widgets/delegates/CRadioTextItemDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"

#include <QPainter>
#include <QTextOption>

CRadioTextItemDelegate::CRadioTextItemDelegate(QObject *parent) : CStyledItemDelegate(parent) {}

void CRadioTextItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    // Both branches and the border change the pen, so it is put back at the end.
    const QPen pen = painter->pen();
    if (index.data(ContactRoles::Greyed).toInt() == 1) {
        // A greyed row has no mark to click, even if it had one before.
        lookUpButtons(index).first()->rect = QRect();
        fillGreyedRow(painter, option.rect);
    } else {
        QStyleOptionButton *button = lookUpButtons(index).first();
        const QRect r = option.rect.adjusted(7, 15, -7, -15);
        button->rect = r;
        const bool checked = index.data(ContactRoles::Checked).toBool();
        // Centres a 16 px mark vertically: in a 200 by 50 cell at the origin, r is 186 by 20 at
        // (7, 15), so the mark goes to y 17.
        const QPoint at(r.x(), r.y() + (r.height() - 16) / 2);
        painter->drawPixmap(at, QPixmap(checked ? QStringLiteral(":/Resources/mine/table_check.png")
                                                : QStringLiteral(":/Resources/mine/table_uncheck.png")));
        painter->setPen(QColor(index.data(checked ? ContactRoles::CheckedColor : ContactRoles::UncheckedColor)
                                   .toString()));
        // Starts 21 px after the mark's left edge, at x 28 in that cell, and ends at r's right
        // edge.
        painter->drawText(QRect(r.x() + 21, r.y(), r.width() - 21, r.height()),
                          index.data(checked ? ContactRoles::CheckedText : ContactRoles::UncheckedText).toString(),
                          QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    }
    paintBottomBorder(painter, option.rect);
    painter->setPen(pen);
}
