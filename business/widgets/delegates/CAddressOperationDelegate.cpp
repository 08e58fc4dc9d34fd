/*
 * Lays four buttons out in one cell and draws those that fit the row's state. A full paint sets
 * all four rectangles: one that is not drawn gets zero width, which leaves it nowhere to be hit.
 * The sums below hold for a cell 160 px wide.
 */
#include "business/widgets/delegates/CAddressOperationDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QPainter>
#include <QTextOption>

CAddressOperationDelegate::CAddressOperationDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    setButtonsName({QStringLiteral("修改"), QStringLiteral("保存"), QStringLiteral("删除"), QStringLiteral("设置默认")});
}

void CAddressOperationDelegate::paintButton(QPainter *painter, QStyleOptionButton *button,
                                            const QTextOption &option) const
{
    KXButtonLook::paintButton(painter, KXButtonLook::Kind::Link, button->state, button->rect, button->rect,
                              button->text, option);
}

void CAddressOperationDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    QVector<QStyleOptionButton *> &buttons = lookUpButtons(index);
    // Indexes 0 to 3 are used below, so a shorter list draws no links at all.
    if (buttons.size() < 4)
        return;
    const QRect &cell = option.rect;
    const QTextOption center(Qt::AlignCenter);
    painter->save();
    buttons[2]->rect = cell.adjusted(40, 0, -80, 0);
    paintButton(painter, buttons[2], center);
    if (!index.data(ContactRoles::Checked).toBool()) {
        // "修改" takes x 10 to 40, while "保存" gets 160 - 10 - 150 = 0 px; the two swap while the row
        // is edited.
        buttons[0]->rect = cell.adjusted(10, 0, -120, 0);
        buttons[1]->rect = cell.adjusted(10, 0, -150, 0);
        paintButton(painter, buttons[0], center);
    } else {
        buttons[0]->rect = cell.adjusted(10, 0, -150, 0);
        buttons[1]->rect = cell.adjusted(10, 0, -120, 0);
        paintButton(painter, buttons[1], center);
    }
    if (index.data(ContactRoles::DefaultAddress).toInt() == 0) {
        buttons[3]->rect = cell.adjusted(80, 0, -10, 0);
        paintButton(painter, buttons[3], center);
    } else {
        // For the default address the link shrinks to 160 - 80 - 80 = 0 px, while the text uses
        // the 70 px from x 80 to 150.
        buttons[3]->rect = cell.adjusted(80, 0, -80, 0);
        painter->setPen(QColor(QStringLiteral("#999999")));
        painter->drawText(cell.adjusted(80, 0, -10, 0), QStringLiteral("默认地址"), center);
    }
    painter->restore();
}
