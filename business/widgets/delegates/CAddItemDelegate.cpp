/*
 * Draws one cell by the row's add state and records in the cell's button where it may be clicked.
 * The base paint comes first, then the state's text or button, then the bottom border. The button
 * object outlives a single paint, so its rectangle has to be set anew each time.
 */
#include "business/widgets/delegates/CAddItemDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QPainter>
#include <QTextOption>

CAddItemDelegate::CAddItemDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    setButtonsName({QStringLiteral("接受"), QStringLiteral("已添加")});
}

void CAddItemDelegate::createStyleOptionButton(QVector<QStyleOptionButton *> &buttons, const QStringList &names) const
{
    // Only the first name becomes a button; the second is drawn as plain text in paint.
    createWhiteTextButton(buttons, names.value(0));
}

void CAddItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    QStyleOptionButton *button = lookUpButtons(index, [this](QVector<QStyleOptionButton *> &list,
                                                             const QStringList &names) {
                                     createStyleOptionButton(list, names);
                                 }).first();
    painter->save();
    const QTextOption center(Qt::AlignCenter);
    const QRect inner = option.rect.adjusted(10, 10, -10, -10);
    const int state = index.data(ContactRoles::AddState).toInt();
    // Only a drawn button can be clicked; a row painted before with another
    // state must not keep its old hit area.
    button->rect = QRect();
    if (state == 1) {
        painter->setPen(QColor(QStringLiteral("#999999")));
        painter->drawText(inner, m_buttonNames.value(1), center);
    } else if (state == 2) {
        button->rect = inner;
        // In a cell of 100 by 50 px at 0,0, inner is 80 by 30 px from y 10, and the rectangle
        // passed after it starts at y 8.
        KXButtonLook::paintButton(painter, KXButtonLook::Kind::Filled, button->state, inner, inner.translated(0, -2),
                                  button->text, center);
    }
    paintBottomBorder(painter, option.rect);
    painter->restore();
}
