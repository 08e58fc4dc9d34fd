/*
 * Paints the name and detail text of a row as one elided line on top of the base class's painting.
 * A proxy index is mapped to its source row first, and only a proxy directly above a contact table
 * model is accepted. The pass ends by collapsing the row's button rectangle.
 */
#include "business/widgets/delegates/CSystemInfoRichTextDelegate.h"

#include "business/widgets/delegates/ContactRoles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QTextOption>
#include <QWidget>

CSystemInfoRichTextDelegate::CSystemInfoRichTextDelegate(QObject *parent) : CStyledItemDelegate(parent) {}

void CSystemInfoRichTextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    // first() needs lookUpButtons() to return at least one record for the index.
    QStyleOptionButton *button = lookUpButtons(index).first();
    QWidget *widget = view();
    if (!widget)
        return;
    QModelIndex source = index;
    if (!ContactRoles::isContactTableModel(index.model())) {
        const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(index.model());
        if (!proxy || !ContactRoles::isContactTableModel(proxy->sourceModel()))
            return;
        source = proxy->mapToSource(index);
    }
    const QFont font = widget->font();
    const QFontMetrics metrics(font);
    const int a = (50 - metrics.height()) / 2;
    // With a 20 px font a is 15, so a 50 px row keeps a band of 50 - 13 - 13 = 24 px, the font's
    // height plus 4.
    const QRect t = option.rect.adjusted(5, a - 2, -5, 2 - a);
    const QPen pen = painter->pen();
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    const QString text = source.data(ContactRoles::Name).toString() + source.data(ContactRoles::Detail).toString();
    painter->setPen(QColor(source.data(ContactRoles::NameColor).toString()));
    painter->drawText(t, metrics.elidedText(text, Qt::ElideRight, t.width()), textOption);
    // A 300 px wide cell gives a width of -700 here, so the rectangle is empty.
    button->rect = option.rect.adjusted(0, 0, -1000, -1000);
    painter->setFont(font);
    painter->setPen(pen);
}
