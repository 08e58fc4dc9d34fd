/*
 * Lays out a cell's links from the text widths of the button names and stores each rectangle in
 * its record, where the base's mouse handling tests it. The count of records, not of names,
 * decides how many links are laid out.
 */
#include "business/widgets/delegates/CMoreOperationDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

CMoreOperationDelegate::CMoreOperationDelegate(QObject *parent) : CStyledItemDelegate(parent)
{
    setButtonsName({QStringLiteral("发消息")});
    // Only the top and bottom are used by paint; left and right come from the text widths.
    setPosition(0, 15, 0, -15);
}

void CMoreOperationDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    QVector<QStyleOptionButton *> &buttons = lookUpButtons(index);
    QWidget *widget = view();
    if (!widget)
        return;
    const int count = buttons.size();
    int shown = count;
    if (ContactRoles::isStaffTableModel(index.model()) && index.data(ContactRoles::StaffBoss).toBool())
        shown = 1;

    // Widths of every name, shown or not, so a single link keeps its place.
    const QFontMetrics metrics(widget->font());
    QVector<int> widths(count);
    // value() gives an empty text if the names have become fewer than the records a cell already
    // keeps.
    for (int j = 0; j < count; ++j)
        widths[j] = metrics.horizontalAdvance(m_buttonNames.value(j));
    painter->save();
    const QTextOption center(Qt::AlignCenter);
    for (int i = 0; i < count; ++i) {
        if (i >= shown) {
            // An empty rectangle contains no point, so a hidden link gets neither hover nor click.
            buttons[i]->rect = QRect(0, 0, 0, 0);
            continue;
        }
        // With widths 40 and 60 in a 130 px cell, link 0 gets left 10 and right 80, so 40 px; link
        // 1 gets left 60 and right 10, so 60 px.
        int left = 10;
        for (int j = 0; j < i; ++j)
            left += widths[j] + 10;
        int right = 10;
        for (int j = i + 1; j < count; ++j)
            right += widths[j] + 10;
        buttons[i]->rect = option.rect.adjusted(left, m_top, -right, m_bottom);
        KXButtonLook::paintButton(painter, KXButtonLook::Kind::Link, buttons[i]->state, buttons[i]->rect,
                                  buttons[i]->rect, m_buttonNames.value(i), center);
    }
    painter->restore();
}
