/*
 * Turns the inquiry card into an order card with a price line and a payment state. The inquiry
 * constructor runs first and sets title, tooltip, icon and item type; this one then replaces the
 * last two and adds the order's own texts. Painting is done entirely here, without the inquiry's
 * two-line title, while frame and header colours are inherited.
 */
#include "business/chat/transcript/CKXChatViewItemOrder.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/ChatMessage.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QFontMetrics>
#include <QPainter>

CKXChatViewItemOrder::CKXChatViewItemOrder(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemInquiry(message, data, parent)
{
    m_itemType = ChatItem::OrderItem;
    m_icon = loadIcon(QStringLiteral(":/Resources/msgpage/msgIcon/订单.png"));
    if (!message)
        return;
    auto *chat = static_cast<ChatMessage *>(message);
    // Only "1" and "0" are translated; any other value is shown as it came, and an empty one shows
    // nothing.
    m_payText = chat->isPay();
    if (m_payText == QLatin1String("1"))
        m_payText = QStringLiteral("已支付");
    else if (m_payText == QLatin1String("0"))
        m_payText = QStringLiteral("未支付");
    m_price = priceText(chat->linkDesc());
}

QString CKXChatViewItemOrder::priceText(const QString &price)
{
    const QString yen = QStringLiteral("¥");
    // "12.50" becomes "¥12.50", a text with the sign anywhere in it is left alone, and an empty
    // price yields a bare "¥". Quotation cards use this function too.
    return price.contains(yen) ? price : yen + price;
}

void CKXChatViewItemOrder::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    setToolTip(PlainToolTip(m_title));
    const QRectF inner = m_contentRect.adjusted(6, 0, -6, 0);
    const int iw = m_icon.width();
    const int ih = m_icon.height();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    const double iconTop = inner.top() + (58 - ih) / 2;
    painter->drawImage(QPointF(inner.left(), iconTop), m_icon);

    const double lineWidth = inner.width() - iw - 4;
    // Title and price each take half the icon's height. With a 34 px icon on a 240 px card both
    // lines are 190 px wide, the title 12 to 29 px down and the price 29 to 46.
    const QRectF titleRect(inner.left() + iw + 4, iconTop, lineWidth, ih / 2);
    const QRectF priceRect = titleRect.translated(0, ih / 2);
    painter->setFont(m_pChatView->getOrderFont());
    painter->setPen(m_pChatView->getOrderTextColor());
    painter->drawText(titleRect, flags, GetElidedText(m_title, m_pChatView->getMotFont14(), int(lineWidth)));
    painter->setFont(m_pChatView->getPriceFont());
    painter->drawText(priceRect, flags, m_price);

    const double footer = inner.top() + 58;
    const QString label = QStringLiteral("订单");
    const QFontMetrics small(m_pChatView->getMotFont12());
    // The label's width also places the payment state, which starts 6 px behind it.
    const int labelWidth = small.horizontalAdvance(label);
    painter->setFont(m_pChatView->getAttributeFont());
    painter->setPen(m_pChatView->getOrderAttributeColor());
    painter->drawText(QRectF(inner.left(), footer, labelWidth, m_footerHeight), flags, label);
    painter->setFont(m_pChatView->getMotFont12());
    painter->setPen(QColor(QStringLiteral("#FF9602")));
    painter->drawText(QRectF(inner.left() + labelWidth + 6, footer, small.horizontalAdvance(m_payText), m_footerHeight),
                      flags, m_payText);
    painter->restore();
    drawLink(painter, QStringLiteral("查看详情"), inner.right(), footer, m_footerHeight, ChatItem::DetailEvent);
    addArea(ChatItem::ToolTipEvent, priceRect);
}
