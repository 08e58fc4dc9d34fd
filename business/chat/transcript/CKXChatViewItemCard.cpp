/*
 * Draws a contact card from values copied once, when the item is built. The constructor takes the
 * id, name and organisation from the message and asks the context for the avatar path; painting
 * uses only these copies, so a later change to the user does not reach an existing item. The
 * avatar comes through the picture cache, and the link at the lower right is what the user clicks
 * to make contact.
 */
#include "business/chat/transcript/CKXChatViewItemCard.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/constants/KXBusiStatics.h"
#include "business/context/ContextService.h"
#include "business/conversation/ChatMessage.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXUser.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QPainter>

namespace {

constexpr int kAvatarSide = 34;

} // namespace

CKXChatViewItemCard::CKXChatViewItemCard(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
{
    m_itemType = ChatItem::CardItem;
    if (!message)
        return;
    auto *chat = static_cast<ChatMessage *>(message);
    m_userId = chat->buId();
    m_name = chat->cardName();
    m_organName = chat->businessName();
    IContextService *context = contextService();
    // The context is asked only when it exists and the id is not empty. In the other cases the
    // path stays empty and the default avatar is painted.
    KXUser *user = context && !m_userId.isEmpty() ? context->GetUser(m_userId) : nullptr;
    if (user)
        m_avatarPath = user->getAvatar();
}

QColor CKXChatViewItemCard::getHeaderBkColor()
{
    return m_pChatView ? m_pChatView->getCardBkColor() : QColor();
}

QColor CKXChatViewItemCard::getHeaderBorderColor()
{
    return m_pChatView ? m_pChatView->getCardBorderColor() : QColor();
}

// Name "A" and organisation "B" give "A-B". The dash stays when either part is empty.
QString CKXChatViewItemCard::nameLine() const
{
    return m_name + QLatin1Char('-') + m_organName;
}

// The size is fixed whatever the name's length: at a width of 200 the name line has 200 - 52 = 148
// pixels.
QSize CKXChatViewItemCard::measureContent(int)
{
    return QSize(200, 66);
}

void CKXChatViewItemCard::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const double w = m_contentRect.width();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    // An empty path and an unreadable file both end in the default avatar. Rounding is part of the
    // loader, so the picture comes back ready to draw.
    const QImage avatar = ChatPictureCache::picture(QStringLiteral("card avatar"), m_avatarPath, [](const QString &file) {
        QImage picture = file.isEmpty() ? QImage() : ReadImage(file);
        if (picture.isNull())
            picture = QImage(PERSON_SMALL_AVATAR);
        return GetRoundedRectImage(picture, kAvatarSide, kAvatarSide, 3, 3);
    });
    if (!avatar.isNull())
        painter->drawImage(QPointF(x + 6, y + 6), avatar);
    // The label keeps the painter's font and pen as they were on entry.
    painter->drawText(QRectF(x + 6, y + 40, w - 12, 28), flags, QStringLiteral("个人名片"));
    painter->setPen(m_pChatView->getCardTextColor());
    painter->setFont(m_pChatView->getMotFont14());
    painter->drawText(QRectF(x + 46, y + 6, w - 52, kAvatarSide), flags, nameLine());
    painter->restore();
    // Drawn after restore(), so the name's font and pen do not carry over into the link. The x
    // passed is the link's right edge.
    drawLink(painter, QStringLiteral("联系"), x + w - 6, y + 40, 28, ChatItem::ContactEvent);
}
