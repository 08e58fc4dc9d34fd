/*
 * Paints the inquiry card inside the frame that the object base draws. The title comes from the
 * message once, in the constructor, and is broken into lines at each paint, because that needs the
 * view's fonts. The header holds icon and title, the footer label and link; both link and title
 * register their areas during the paint. Order cards derive from this class and reuse its title,
 * icon member and header colours.
 */
#include "business/chat/transcript/CKXChatViewItemInquiry.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/ChatMessage.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QPainter>

namespace {

constexpr int kTitleLineHeight = 22;

} // namespace

CKXChatViewItemInquiry::CKXChatViewItemInquiry(KXMessage *message, IChatViewTalkItemData *data,
                                               QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
    , m_icon(loadIcon(QStringLiteral(":/Resources/msgpage/msgIcon/询价单.png")))
{
    m_itemType = ChatItem::InquiryItem;
    if (message) {
        m_title = static_cast<ChatMessage *>(message)->linkTitle();
        m_strToolTip = m_title;
    }
}

QColor CKXChatViewItemInquiry::getHeaderBkColor()
{
    return m_pChatView ? m_pChatView->getInquiryBkColor() : QColor();
}

QColor CKXChatViewItemInquiry::getHeaderBorderColor()
{
    return m_pChatView ? m_pChatView->getInquiryBorderColor() : QColor();
}

void CKXChatViewItemInquiry::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    setToolTip(PlainToolTip(m_title));
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const double w = m_contentRect.width();
    const int iw = m_icon.width();
    const int ih = m_icon.height();
    painter->save();
    // The header is 58 px high, the 80 px card less its 22 px footer. An icon 34 px high therefore
    // starts 12 px down.
    const double iconTop = y + (58 - ih) / 2;
    painter->drawImage(QPointF(x + 6, iconTop), m_icon);

    // The 16 px are 6 at the left, 4 between icon and text and 6 at the right: 240 - 34 - 16
    // leaves 190 px.
    const int textWidth = int(w) - iw - 16;
    const QRectF textRect(x + 6 + iw + 4, iconTop, textWidth, ih);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setFont(m_pChatView->getInquiryFont());
    painter->setPen(m_pChatView->getInquiryTextColor());
    QString broken = m_title;
    // Measuring marks the wraps in its string argument, so it gets a copy and m_title stays
    // unbroken for the drawing below.
    getTextMeasureSize(textWidth, broken, m_pChatView->getMotFont14(), kTitleLineHeight);
    m_titleLines = broken.split(QLatin1Char('\r'));
    if (m_titleLines.size() <= 1) {
        painter->drawText(textRect, flags, m_title);
    } else {
        const int half = ih / 2;
        const QString first = m_titleLines.first();
        // Everything behind the first line is taken from the unbroken title, not just the second
        // measured line, so the ellipsis stands for all that is cut off.
        const QString rest = GetElidedText(m_title.mid(first.size()), m_pChatView->getInquiryFont(), textWidth);
        m_titleLines = QStringList{first, rest};
        painter->drawText(QRectF(textRect.x(), textRect.y(), textWidth, half), flags, first);
        painter->drawText(QRectF(textRect.x(), textRect.y() + half, textWidth, half), flags, rest);
    }

    const double footer = y + 58;
    painter->restore();
    drawLabel(painter, QStringLiteral("询价单"), x + 6, footer, m_pChatView->getInquiryAttributeColor(), m_pChatView->getAttributeFont(),
              m_pChatView->getDetailHoverFont());
    drawLink(painter, QStringLiteral("查看详情"), x + w - 6, footer, m_footerHeight, ChatItem::DetailEvent);
    addArea(ChatItem::ToolTipEvent, textRect);
}
