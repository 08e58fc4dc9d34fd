/*
 * Shortens the name to leave room for a possible mark, then centres name and mark together in the
 * cell. The row's boss flag and account state choose the mark and the width kept for it.
 */
#include "business/widgets/delegates/CStaffNickDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QWidget>

CStaffNickDelegate::CStaffNickDelegate(QObject *parent) : CStyledItemDelegate(parent) {}

void CStaffNickDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    QWidget *widget = view();
    if (!ContactRoles::isContactTableModel(index.model()) || !widget)
        return;
    painter->save();
    QTextOption textOption(Qt::AlignCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    const QRect r = option.rect.adjusted(10, 0, -10, 0);
    painter->setPen(QColor(index.data(ContactRoles::NameColor).toString()));
    const QFontMetrics metrics(widget->font());
    const QString name = index.data(ContactRoles::Name).toString();
    // Width kept free for the mark after the name, and the mark itself.
    int reserve = -1;
    QString mark;
    // Tested first, so a boss whose account state is 1 shows the boss mark.
    if (index.data(ContactRoles::StaffBoss).toBool()) {
        reserve = 82;
        mark = QStringLiteral(":/Resources/mine/bossaccount.png");
    } else if (index.data(ContactRoles::AccountState).toInt() == 0) {
        reserve = 0;
    } else if (index.data(ContactRoles::AccountState).toInt() == 1) {
        reserve = 48;
        mark = QStringLiteral(":/Resources/mine/freezeaccount.png");
    }
    // Still -1 for account states other than 0 and 1 unless the row is a boss: then only the
    // border is painted. A missing state reads as 0 and shows the plain name.
    if (reserve >= 0) {
        const QString elided = metrics.elidedText(name, Qt::ElideRight, r.width() - reserve);
        const int tw = metrics.horizontalAdvance(elided);
        // With r 200 px wide, a 60 px name and 48 reserved, left is 46; the name ends at 106 and
        // the mark starts 10 px later, at 116.
        const int left = (r.width() - tw - reserve) / 2;
        painter->drawText(QRect(r.x() + left, r.y(), tw, r.height()), elided, textOption);
        if (!mark.isEmpty())
            painter->drawPixmap(r.x() + left + tw + 10, r.y() + 15, QPixmap(mark));
    }
    paintBottomBorder(painter, option.rect);
    painter->restore();
}
