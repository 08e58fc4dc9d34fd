/*
 * Draws a goods link as a small picture with a title, above a footer with a label and a link. The
 * title is read once, when the item is built, but picture() runs again at each paint, so a local
 * copy that appears later replaces the icon without the item being rebuilt. The height of the
 * picture sets the title's line as well, which keeps the two level with each other.
 */
#include "business/chat/transcript/CKXChatViewItemGoods.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatViewItemTypes.h"
#include "business/conversation/ChatMessage.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXChatView.h"
#include "ui/KXUiUtils.h"

#include <QPainter>

namespace {

constexpr int kPictureSide = 34;

} // namespace

CKXChatViewItemGoods::CKXChatViewItemGoods(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemObject(message, data, parent)
    , m_icon(loadIcon(QStringLiteral(":/Resources/msgpage/msgIcon/商品.png")))
{
    m_itemType = ChatItem::GoodsItem;
    if (message) {
        m_title = static_cast<ChatMessage *>(message)->linkTitle();
        m_strToolTip = m_title;
    }
}

// Without a view the colour returned is an invalid QColor.
QColor CKXChatViewItemGoods::getHeaderBkColor()
{
    return m_pChatView ? m_pChatView->getSuppleBkColor() : QColor();
}

QColor CKXChatViewItemGoods::getHeaderBorderColor()
{
    return m_pChatView ? m_pChatView->getSuppleBorderColor() : QColor();
}

// Each step that fails leads to the icon: no message, an empty key, an empty path or a file that
// cannot be read. The key is looked up again at every call because nothing is kept in the item.
QImage CKXChatViewItemGoods::picture() const
{
    if (!m_message)
        return m_icon;
    // The local copy's path is made by the object store from the key, which
    // keeps it inside the user's file tree (empty when it would leave it).
    const QString key = static_cast<ChatMessage *>(m_message)->linkImg();
    const QString path = key.isEmpty() ? QString() : KXOssInterface::GetInstance()->getLocalPath(key);
    const QImage image = path.isEmpty() ? QImage()
                                        : ChatPictureCache::picture(QStringLiteral("goods"), path, [](const QString &file) {
                                              // A failed read is returned unscaled as a null
                                              // image, which makes picture() fall back to the
                                              // icon.
                                              const QImage picture(file);
                                              return picture.isNull() ? picture
                                                                      : picture.scaled(kPictureSide, kPictureSide,
                                                                                       Qt::IgnoreAspectRatio,
                                                                                       Qt::SmoothTransformation);
                                          });
    return image.isNull() ? m_icon : image;
}

void CKXChatViewItemGoods::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    setToolTip(PlainToolTip(m_title));
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const double w = m_contentRect.width();
    const QImage image = picture();
    const int iw = image.width();
    const int ih = image.height();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    // Centres the picture in the 58 pixels above the footer: a height of 34 leaves (58 - 34) / 2 =
    // 12 above it.
    const double iconTop = y + (58 - ih) / 2;
    painter->drawImage(QPointF(x + 6, iconTop), image);
    // With a picture 34 wide the title starts at x + 44 and, ending 6 before the right edge, is w
    // - 50 wide. Goods pictures are stretched to a square, so titles beside them start at the same
    // place.
    const double left = x + 6 + iw + 4;
    const QRectF titleRect(left, iconTop, x + w - 6 - left, ih);
    painter->setFont(m_pChatView->getInquiryFont());
    painter->setPen(m_pChatView->getInquiryTextColor());
    painter->drawText(titleRect, flags, m_title);

    const double footer = y + 58;
    // The title's font and pen end here; the label below is given its own colour and fonts.
    painter->restore();
    drawLabel(painter, QStringLiteral("商品"), x + 6, footer, m_pChatView->getInquiryAttributeColor(), m_pChatView->getAttributeFont(),
              m_pChatView->getDetailHoverFont());
    drawLink(painter, QStringLiteral("查看"), x + w - 6, footer, m_footerHeight, ChatItem::DetailEvent);
    // Only the title reports the tooltip area, not the picture beside it.
    addArea(ChatItem::ToolTipEvent, titleRect);
}
