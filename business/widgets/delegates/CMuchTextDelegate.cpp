/*
 * Measures the wrapped text at every paint and brings the row to the height it needs before
 * drawing. A paint that finds another height only resizes the row; the text is drawn by a later
 * paint, once the heights agree.
 */
#include "business/widgets/delegates/CMuchTextDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXAvatarPicture.h"

#include <QPainter>
#include <QTableView>

CMuchTextDelegate::CMuchTextDelegate(int role, QObject *parent)
    : QStyledItemDelegate(parent), m_role(role), m_textOption(Qt::AlignTop | Qt::AlignLeft)
{
    // The row height comes from calcWrappedTextSize, so drawText must not add line breaks of its
    // own.
    m_textOption.setWrapMode(QTextOption::NoWrap);
}

void CMuchTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    auto *view = qobject_cast<QTableView *>(parent());
    if (!ContactRoles::isYellowPageModel(index.model()) || !view)
        return;
    // Each cell wraps its own text: a text kept from another cell would be
    // painted in every cell of the same width.
    QString text = index.data(m_role).toString();
    const QSize size = calcWrappedTextSize(option.rect.width(), text, view->font(), 16);
    // A wrapped height of 16 gives 36 and is raised to 40; one of 50 gives 70.
    const int wanted = qMax(size.height() + 20, 40);
    if (view->rowHeight(index.row()) != wanted) {
        view->setRowHeight(index.row(), wanted);
        return;
    }
    // The view paints its cells with one painter, so the pen is put back for the next cell.
    const QPen pen = painter->pen();
    painter->setPen(QColor(index.data(Qt::ForegroundRole).toString()));
    painter->drawText(option.rect, text, m_textOption);
    painter->setPen(pen);
}
