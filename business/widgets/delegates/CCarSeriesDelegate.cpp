/*
 * Draws a row and also sizes it. paint first compares the row's height with what its content
 * needs, then the table's height with the sum of its rows; at a mismatch it corrects the height
 * and stops, leaving the rest to a later paint. The detail box is drawn between the two checks and
 * the head line after both. The button's rectangle is set before either check, so it is current
 * even after an early return.
 */
#include "business/widgets/delegates/CCarSeriesDelegate.h"

#include "business/constants/KXBusiStatics.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXAvatarPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace {
constexpr int kSideMargin = 10;
constexpr int kBoxMargin = 6;
const QColor kLineColor(0xd3, 0xdc, 0xe6);
} // namespace

CCarSeriesDelegate::CCarSeriesDelegate(QObject *parent) : CStyledItemDelegate(parent) {}

void CCarSeriesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    // The heights of rows and table are changed below, which needs the table itself. In another
    // kind of view the cast gives null and only the base paint is seen.
    auto *table = dynamic_cast<CTableView *>(view());
    if (!ContactRoles::isContactTableModel(index.model()) || !table)
        return;
    QStyleOptionButton *button = lookUpButtons(index).first();
    painter->save();
    const QRect &r = option.rect;
    QTextOption textOption(Qt::AlignTop | Qt::AlignLeft);
    textOption.setWrapMode(QTextOption::NoWrap);
    // The button's x comes from the cell width alone.
    button->rect = QRect(r.width() - 80, r.y(), 60, kHeadHeight);
    // For a cell 400 px wide at x 0, the head takes 300 px from x 10 and the name 270 px from x
    // 50, so the name ends at 320, where the button begins.
    const QRect head(r.x() + kSideMargin, r.y(), r.width() - 100, kHeadHeight);
    const int textWidth = r.width() - 2 * kSideMargin;

    QString detail = index.data(ContactRoles::Detail).toString();
    QSize detailSize;
    int wanted = kHeadHeight;
    if (!detail.isEmpty()) {
        detailSize = calcWrappedTextSize(textWidth, detail, table->font(), kMinLineHeight);
        // A text 32 px high needs 32 + 2 * 6 + 50 = 94 px; without detail the row is just the 50
        // px head.
        wanted = detailSize.height() + 2 * kBoxMargin + kHeadHeight;
    }
    // After a change option.rect still has the old height, so nothing more is drawn with it in
    // this pass.
    if (table->rowHeight(index.row()) != wanted) {
        table->setRowHeight(index.row(), wanted);
        painter->restore();
        return;
    }
    if (!detail.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(index.data(ContactRoles::DetailFill).toString()));
        // The 1 px taken off leaves room for the line below: in a row of 94 px the box covers y 50
        // to 92 and the line lies at 93.
        painter->drawRect(QRect(r.x() + 1, r.y() + kHeadHeight, r.width(), detailSize.height() + 2 * kBoxMargin - 1));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QColor(index.data(ContactRoles::DetailColor).toString()));
        QTextOption detailOption(Qt::AlignLeft | Qt::AlignVCenter);
        detailOption.setWrapMode(QTextOption::NoWrap);
        painter->drawText(QRect(r.x() + kSideMargin, r.y() + kHeadHeight + kBoxMargin, textWidth, detailSize.height()),
                          detail, detailOption);
        painter->setPen(kLineColor);
        painter->drawLine(r.x(), r.y() + r.height() - 1, r.x() + r.width(), r.y() + r.height() - 1);
    }

    const QAbstractItemModel *model = index.model();
    int sum = 0;
    // Rows not painted yet count with their present height, so the table may need several paints
    // to settle.
    for (int row = 0; row < model->rowCount(); ++row)
        sum += table->rowHeight(row);
    if (table->height() != sum) {
        table->setFixedHeight(sum);
        painter->restore();
        return;
    }

    textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QPixmap avatar =
        KXAvatarPicture::masked(index.data(ContactRoles::AvatarPath).toString(), QString(), false, MASK_30);
    if (!avatar.isNull())
        painter->drawPixmap(head.x(), head.y() + 10, avatar);
    painter->setPen(QColor(index.data(ContactRoles::NameColor).toString()));
    const QFontMetrics metrics(table->font());
    painter->drawText(QRect(head.x() + 40, head.y(), head.width() - 30, kHeadHeight),
                      metrics.elidedText(index.data(ContactRoles::Name).toString(), Qt::ElideRight, head.width() - 30),
                      textOption);

    const bool expanded = index.data(ContactRoles::Checked).toBool();
    const QRect &b = button->rect;
    painter->drawPixmap(b.x(), b.y() + (b.height() - 16) / 2,
                        QPixmap(expanded ? QStringLiteral(":/Resources/mine/subitem.png")
                                         : QStringLiteral(":/Resources/mine/additem.png")));
    painter->setPen(QColor(index.data(expanded ? ContactRoles::CheckedColor : ContactRoles::UncheckedColor).toString()));
    painter->drawText(QRect(b.x() + 21, b.y(), b.width() - 21, b.height()),
                      index.data(expanded ? ContactRoles::CheckedText : ContactRoles::UncheckedText).toString(),
                      QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
    painter->setPen(kLineColor);
    painter->drawLine(r.x(), r.y() + kHeadHeight - 1, r.x() + r.width(), r.y() + kHeadHeight - 1);
    painter->restore();
}
