/*
 * Shows a forwarded pack as a small card without header or footer. It keeps the object base's
 * calcSize but overrides the size, frame and content steps, so the header colours are not asked
 * for. Title and description are read once in the constructor, and painting registers the whole
 * card as one click area.
 */
#include "business/chat/transcript/CKXChatViewItemPack.h"

#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/ChatMessage.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QPainter>

namespace {

// The 200 px card less 6 px at each side; it has to follow the width in measureContent.
constexpr int kTextWidth = 188;

} // namespace

CKXChatViewItemPack::CKXChatViewItemPack(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
{
    m_itemType = ChatItem::CardItem;
    if (!message)
        return;
    auto *chat = static_cast<ChatMessage *>(message);
    m_title = chat->linkTitle();
    m_description = chat->linkDesc();
}

QSize CKXChatViewItemPack::measureContent(int)
{
    // The height is two text lines of 19 px with 6 px above and below: 6 + 19 + 19 + 6 = 50.
    return QSize(200, 50);
}

void CKXChatViewItemPack::paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    painter->save();
    painter->setPen(m_pChatView->getBubbleObjectBorderColor());
    painter->setBrush(m_pChatView->getBubbleObjectBkColor());
    painter->drawRect(m_contentRect);
    painter->restore();
}

void CKXChatViewItemPack::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    painter->setFont(m_pChatView->getMotTitleFont());
    painter->setPen(m_pChatView->getInquiryTextColor());
    painter->drawText(QRectF(x + 6, y + 6, kTextWidth, 19), flags,
                      GetElidedText(m_title, m_pChatView->getMotTitleFont(), kTextWidth));
    painter->setFont(m_pChatView->getAttributeFont());
    painter->setPen(m_pChatView->getInquiryAttributeColor());
    painter->drawText(QRectF(x + 6, y + 25, kTextWidth, 19), flags,
                      GetElidedText(m_description, m_pChatView->getAttributeFont(), kTextWidth));
    painter->restore();
    // Registered at each paint, so the area follows the card when its content box moves.
    addArea(ChatItem::PackOpenEvent, m_contentRect);
}
