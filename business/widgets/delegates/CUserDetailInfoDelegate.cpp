/*
 * Paints a masked avatar on the left of the cell and two text lines beside it, reading everything
 * from the index by role. The online state, once switched on, can override both text colours, grey
 * the picture and add the away mark. Text is drawn only while view() gives a widget, because its
 * font decides how the lines are elided.
 */
#include "business/widgets/delegates/CUserDetailInfoDelegate.h"

#include "business/constants/KXBusiStatics.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXAvatarPicture.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QWidget>

namespace CUserDetailInfoDelegateLocal {

// True at the first character that makes the text unfit for a single run of kept glyphs; an empty
// text gives false.
bool needsTextLayout(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator || c.unicode() == 0x9c)
            return true;
    }
    return false;
}

} // namespace CUserDetailInfoDelegateLocal

CUserDetailInfoDelegate::CUserDetailInfoDelegate(QObject *parent)
    : CStyledItemDelegate(parent), m_awayMark(QStringLiteral(":/Resources/mainmenu/online_leave.png"))
{
}

void CUserDetailInfoDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    const QRect r = option.rect.adjusted(10, 0, -10, 0);
    painter->save();
    const QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    QColor nameColor(index.data(ContactRoles::NameColor).toString());
    QColor detailColor(index.data(ContactRoles::DetailColor).toString());
    const int presence = index.data(ContactRoles::Presence).toInt();
    bool grey = false;
    bool away = false;
    if (m_drawOnlineState) {
        // A row without presence data reads as 0 and so counts as offline.
        grey = presence == 0;
        away = presence == 2;
        if (grey)
            nameColor = detailColor = QColor(QStringLiteral("#999999"));
    }
    const QPixmap avatar =
        KXAvatarPicture::masked(index.data(ContactRoles::AvatarPath).toString(),
                                KXAvatarPicture::defaultFor(index.data(ContactRoles::AvatarKind).toInt(), true), grey, MASK_30);
    if (!avatar.isNull())
        painter->drawPixmap(r.x(), r.y() + 10, avatar);
    if (away) {
        // The mark's lower right corner meets that of a 30 px avatar drawn at (r.x(), r.y() + 10),
        // whatever the mark's own size.
        painter->drawPixmap(r.x() + 30 - m_awayMark.width(), r.y() + 40 - m_awayMark.height(), m_awayMark);
    }
    if (QWidget *widget = view()) {
        painter->setPen(nameColor);
        // Text starts 40 px in: 30 px of avatar and a 10 px gap. The name takes y 3 to 25 and the
        // detail line y 25 to 47, so they touch but do not overlap.
        KXButtonLook::drawElidedLeftCentredLine(painter, QRect(r.x() + 40, r.y() + 3, r.width() - 40, 22),
                                                index.data(ContactRoles::Name).toString(), widget->font(), r.width() - 40);
        painter->setPen(detailColor);
        // Both text helpers share one store of kept lines, which is emptied when its fonts change.
        // Keeping the glyph path to equal fonts lets the name and detail lines use the store
        // together instead of clearing it in turn.
        const QRect detailRect(r.x() + 40, r.y() + 25, r.width() - 40, 22);
        const QString detail = index.data(ContactRoles::Detail).toString();
        // Kept glyphs as for the name line, where they draw what drawText()
        // draws: one line in the view's font that fits, without breaks or
        // tabs, which drawText() lays out as several lines or in tab stops.
        if (painter->font() != widget->font() || CUserDetailInfoDelegateLocal::needsTextLayout(detail)
            || !KXButtonLook::drawLeftCentredLine(painter, detailRect, detail))
            painter->drawText(detailRect, detail, textOption);
    }
    painter->restore();
    paintBottomBorder(painter, option.rect);
}
