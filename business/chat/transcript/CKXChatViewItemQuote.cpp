/*
 * Paints a quotation card with fixed offsets that assume the object base's 240 x 80 size. The
 * constructor takes the icon from the picture cache and title and price from the message; the
 * price goes through the order card's formatting, so both cards show it alike. The base draws the
 * frame with the header colours returned here, and paintContent fills it and registers the link
 * and tooltip areas.
 */
#include "business/chat/transcript/CKXChatViewItemQuote.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/chat/transcript/CKXChatViewItemOrder.h"
#include "business/conversation/ChatMessage.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QPainter>

namespace {

constexpr int kKXChatViewItemQuoteIconSide = 34;

} // namespace

CKXChatViewItemQuote::CKXChatViewItemQuote(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
{
    m_itemType = ChatItem::QuoteItem;
    // The scaled icon is cached under its own kind, apart from the unscaled one that loadIcon
    // caches. The loader calls loadIcon, which enters the cache again, so the cache has to allow a
    // nested call.
    m_icon = ChatPictureCache::picture(QStringLiteral("quote icon"), QStringLiteral(":/Resources/msgpage/msgIcon/报价单.png"),
                                       [](const QString &path) {
                                           return loadIcon(path).scaled(kKXChatViewItemQuoteIconSide,
                                                                        kKXChatViewItemQuoteIconSide,
                                                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                                       });
    if (!message)
        return;
    auto *chat = static_cast<ChatMessage *>(message);
    m_title = chat->linkTitle();
    m_price = CKXChatViewItemOrder::priceText(chat->linkDesc());
    m_strToolTip = m_title;
}

QColor CKXChatViewItemQuote::getHeaderBkColor()
{
    return m_pChatView ? m_pChatView->getQuoteBkColor() : QColor();
}

QColor CKXChatViewItemQuote::getHeaderBorderColor()
{
    return m_pChatView ? m_pChatView->getQuoteBorderColor() : QColor();
}

void CKXChatViewItemQuote::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    setToolTip(PlainToolTip(m_title));
    const double x0 = m_contentRect.x() + 6;
    const double y = m_contentRect.y();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    // The icon is centred in the 46 px that title and price fill together: 6 + (46 - 34) / 2 puts
    // it 12 px down.
    painter->drawImage(QPointF(x0, y + 6 + (46 - kKXChatViewItemQuoteIconSide) / 2), m_icon);
    // The text starts 38 px in, behind the 34 px icon and a 4 px gap. That leaves 190 of the 228
    // px between the 6 px side margins.
    const QRectF titleRect(x0 + 38, y + 6, 190, 23);
    painter->setFont(m_pChatView->getMotFont14());
    painter->setPen(m_pChatView->getMotInquiryTitleColor());
    painter->drawText(titleRect, flags, GetElidedText(m_title, m_pChatView->getMotFont14(), 190));
    painter->setFont(m_pChatView->getPriceFont());
    painter->drawText(QRectF(x0 + 38, y + 29, 190, 23), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                      m_price);
    const QRectF footer(x0, y + 58, 228, m_footerHeight);
    painter->setFont(m_pChatView->getAttributeFont());
    painter->setPen(m_pChatView->getMotAttributeColor());
    painter->drawText(footer, flags, QStringLiteral("报价单"));
    painter->restore();
    drawLink(painter, QStringLiteral("查看详情"), x0 + 228, footer.top(), m_footerHeight, ChatItem::DetailEvent);
    addArea(ChatItem::ToolTipEvent, titleRect);
}
