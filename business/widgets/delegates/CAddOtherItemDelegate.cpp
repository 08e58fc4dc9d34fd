/*
 * Uses the row's add state both to choose what to draw and as an index into the button names. One
 * button object per cell serves states 2, 8 and 9; other states leave it with an empty rectangle
 * and nothing to click. As these three all report button 0, whoever handles the click has to read
 * the row's state to know which one it was.
 */
#include "business/widgets/delegates/CAddOtherItemDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QPainter>
#include <QTextOption>

CAddOtherItemDelegate::CAddOtherItemDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    // The order matters, because paint looks names up by state: state 5 draws entry 5, "企业好友". A
    // name inserted in the middle would shift the texts of the states after it.
    setButtonsName({QStringLiteral("禁用按钮"), QStringLiteral("已添加"), QStringLiteral("添加"), QStringLiteral("已发送"),
                    QStringLiteral("自己"), QStringLiteral("企业好友"), QStringLiteral("生意群好友"),
                    QStringLiteral("生意群成员"), QStringLiteral("邀请"), QStringLiteral("沟通")});
}

void CAddOtherItemDelegate::createStyleOptionButton(QVector<QStyleOptionButton *> &buttons,
                                                    const QStringList &names) const
{
    createWhiteTextButton(buttons, names.value(2));
}

void CAddOtherItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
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
    const QRect inner = option.rect.adjusted(20, 10, -10, -10);
    const int state = index.data(ContactRoles::AddState).toInt();
    // Only a drawn button can be clicked, whatever the row's size or the
    // state it was painted with before.
    button->rect = QRect();
    switch (state) {
    case 0:
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QStringLiteral("#c9d0d5")));
        painter->drawRoundedRect(inner, 2, 2);
        painter->setPen(QColor(QStringLiteral("#ffffff")));
        painter->drawText(inner, QStringLiteral("不可添加"), center);
        break;
    case 1: case 3: case 4: case 5: case 6: case 7:
        painter->setPen(QColor(QStringLiteral("#999999")));
        painter->drawText(inner, m_buttonNames.value(state), center);
        break;
    case 2:
        button->rect = inner;
        KXButtonLook::paintButton(painter, KXButtonLook::Kind::Outlined, button->state, inner,
                                  inner.translated(0, -2), button->text, center);
        break;
    case 8: case 9:
        button->rect = inner;
        // The button was made with name 2, "添加", so the texts for 8 and 9 come from the list
        // instead of button->text.
        KXButtonLook::paintButton(painter, KXButtonLook::Kind::Outlined, button->state, inner,
                                  inner.translated(0, -2), m_buttonNames.value(state), center);
        break;
    default:
        // A state outside 0 to 9, for example 12, gets just the bottom border.
        break;
    }
    paintBottomBorder(painter, option.rect);
    painter->restore();
}
