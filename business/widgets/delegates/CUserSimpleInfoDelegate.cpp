/*
 * Paints a one-line contact cell in one of two forms. A greyed row is a flat fill with its name
 * and ends there; other rows get an avatar or letter tile, an optional away mark, then the name
 * with its presence suffix and perhaps a boss mark. The painter is saved once at the start, so
 * each return after that has to restore it.
 */
#include "business/widgets/delegates/CUserSimpleInfoDelegate.h"

#include "business/constants/KXBusiStatics.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/KXAvatarPicture.h"
#include "business/widgets/delegates/KXButtonLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>
#include <QWidget>

namespace {

// The leading space parts the suffix from the name, which is joined to it directly. Values other
// than 0, 1 and 2 add nothing.
QString presenceSuffix(int presence)
{
    switch (presence) {
    case 0:
        return QStringLiteral(" [离线]");
    case 1:
        return QStringLiteral(" [在线]");
    case 2:
        return QStringLiteral(" [离开]");
    default:
        return QString();
    }
}

} // namespace

CUserSimpleInfoDelegate::CUserSimpleInfoDelegate(QObject *parent)
    : CStyledItemDelegate(parent), m_awayMark(QStringLiteral(":/Resources/mainmenu/online_leave.png")),
      m_bossMark(QStringLiteral(":/Resources/friendpage/bossunits.png"))
{
}

void CUserSimpleInfoDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    CStyledItemDelegate::paint(painter, option, index);
    if (!ContactRoles::isContactTableModel(index.model()))
        return;
    painter->save();
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setWrapMode(QTextOption::NoWrap);
    const QRect &cell = option.rect;
    const QString name = index.data(ContactRoles::Name).toString();
    // Tested before the avatar is looked up, so a greyed row loads no picture and shows neither
    // presence nor marks.
    if (index.data(ContactRoles::Greyed).toInt() == 1) {
        painter->setPen(Qt::NoPen);
        painter->fillRect(cell, QColor(QStringLiteral("#e8e8e8")));
        painter->setPen(QColor(QStringLiteral("#999999")));
        painter->drawText(QRect(cell.x() + 5, cell.y(), cell.width() - 5, cell.height()), name, textOption);
        paintBottomBorder(painter, cell);
        painter->restore();
        return;
    }

    const QRect r = cell.adjusted(10, 0, -10, 0);
    const QString path = index.data(ContactRoles::AvatarPath).toString();
    const int presence = index.data(ContactRoles::Presence).toInt();
    QColor nameColor(index.data(ContactRoles::NameColor).toString());
    bool grey = false;
    bool away = false;
    if (m_drawOnlineState) {
        grey = presence == 0;
        away = presence == 2;
        if (grey)
            nameColor = QColor(QStringLiteral("#999999"));
    }
    // The stock person picture counts as no picture here. Together with false for withPerson, this
    // means a person of kind -7 without a readable avatar gets the letter tile, while kinds that
    // have a default picture still show it.
    const QPixmap avatar = path == PERSON_SMALL_AVATAR
                               ? QPixmap()
                               : KXAvatarPicture::masked(path, KXAvatarPicture::defaultFor(index.data(ContactRoles::AvatarKind).toInt(), false),
                                                         grey, MASK_30);
    const QRect tile(r.x(), r.y() + 10, MASK_30.width(), MASK_30.height());
    if (avatar.isNull()) {
        // The tile's font follows the mask, which is fixed once loaded.
        static QFont letterFont;
        static int letterSize = -1;
        // A mask 30 px high gives a size of 12. The lower bound keeps the point size positive, as
        // QFont requires, even when the mask has no height.
        const int size = qMax(1, int(MASK_30.height() * 0.4));
        if (size != letterSize) {
            letterFont = QFont(UI_FONT_FAMILY);
            letterFont.setPointSize(size);
            letterSize = size;
        }
        // The painter's font has to come back after the letter, because the name line below is
        // shaped in whatever font the painter holds.
        const QFont viewFont = painter->font();
        painter->setPen(QColor(0x32, 0x96, 0xfa));
        painter->setBrush(QColor(0x32, 0x96, 0xfa));
        painter->drawRoundedRect(tile, 2, 2);
        painter->setPen(Qt::white);
        painter->setFont(letterFont);
        // The tile shows the last character of the name; an empty name leaves it blank.
        painter->drawText(tile, Qt::AlignCenter, name.isEmpty() ? QString() : name.right(1));
        painter->setFont(viewFont);
    } else {
        painter->drawPixmap(tile.topLeft(), avatar);
    }
    if (away) {
        painter->drawPixmap(r.x() + 30 - m_awayMark.width(), r.y() + 40 - m_awayMark.height(), m_awayMark);
    }
    QWidget *widget = view();
    if (!widget) {
        painter->restore();
        return;
    }
    // The suffix follows the presence value even when m_drawOnlineState is off; that switch
    // governs only the greying and the away mark.
    const QString text = name + presenceSuffix(presence);
    painter->setPen(nameColor);
    if (index.data(ContactRoles::ShowBossMark).toBool()) {
        // The mark follows the elided text with a 10 px gap. With r 300 px wide, the text may take
        // 166 px and ends by 206, so the mark starts at 216 at the latest and has 84 px left.
        const int tw = KXButtonLook::drawElidedLeftCentredLine(painter, QRect(r.x() + 40, r.y(), r.width() - 134, r.height()),
                                                               text, widget->font(), r.width() - 134);
        painter->drawPixmap(r.x() + tw + 50, r.y() + 15, m_bossMark);
    } else {
        KXButtonLook::drawElidedLeftCentredLine(painter, QRect(r.x() + 40, r.y(), r.width() - 40, r.height()), text,
                                                widget->font(), r.width() - 40);
    }
    paintBottomBorder(painter, cell);
    painter->restore();
}
