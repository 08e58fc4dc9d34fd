/*
 * Supplies the frame, sizing and footer helpers that the cards share. calcSize asks the virtual
 * measureContent for the card's size, stores it and turns it into a row size; paintBubble later
 * draws the frame in the colours the subclass returns. Subclasses call drawLabel and drawLink from
 * their own painting. Those two use the view or the painter without a null check, so a card has to
 * test m_pChatView first.
 */
#include "business/chat/transcript/CKXChatViewItemObject.h"

#include "business/chat/transcript/ChatPictureCache.h"
#include "business/chat/transcript/ChatRoundedRect.h"
#include "ui/CKXChatView.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kFooterHeight = 22;
constexpr int kIconSide = 34;

} // namespace

CKXChatViewItemObject::CKXChatViewItemObject(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent)
    : CKXChatViewItemTalk(message, data, parent)
    , m_footerHeight(kFooterHeight)
{
}

QColor CKXChatViewItemObject::getHeaderBkColor()
{
    return QColor();
}

QColor CKXChatViewItemObject::getHeaderBorderColor()
{
    return QColor();
}

QSize CKXChatViewItemObject::measureContent(int)
{
    return QSize(240, 80);
}

QSize CKXChatViewItemObject::calcSize(const QSize &layoutSize)
{
    // In view mode 0 more width is held back, and more again when the view can collect. A 500 px
    // layout offers 376 px with collecting and 430 without; the other modes offer 482.
    int maxWidth = layoutSize.width() - 18;
    if (viewMode() == 0)
        maxWidth = layoutSize.width() - (m_pChatView && m_pChatView->getCanCollect() ? 124 : 70);
    const QSize content = measureContent(maxWidth);
    storeContentSize(content);
    return rowSize(layoutSize, content);
}

void CKXChatViewItemObject::paintBubble(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_pChatView)
        return;
    const double x = m_contentRect.x();
    const double y = m_contentRect.y();
    const double w = m_contentRect.width();
    const double h = m_contentRect.height();
    const int f = m_footerHeight;
    painter->save();
    painter->setPen(m_pChatView->getBubbleObjectBorderColor());
    // The order matters: the body is painted over the whole card first, then the header covers all
    // but the footer strip.
    painter->setBrush(m_pChatView->getBubbleObjectBkColor());
    ChatRoundedRect::draw(painter, QRectF(x, y, w, h - 1), 3);
    painter->setPen(getHeaderBorderColor());
    painter->setBrush(getHeaderBkColor());
    ChatRoundedRect::draw(painter, QRectF(x, y, w, h - f), 3);
    // Pen and brush both have the header's fill here, so the strip also wipes out the header's
    // rounded lower border. It is inset by 1 px to spare the side borders. On an 80 px card it
    // starts 55 px down.
    painter->setPen(getHeaderBkColor());
    ChatRoundedRect::draw(painter, QRectF(x + 1, y + h - f - 3, w - 2, 3), 0); // squares the header's lower corners
    painter->setPen(getHeaderBorderColor());
    painter->drawLine(QPointF(x, y + h - f - 1), QPointF(x + w, y + h - f));
    if (viewMode() == 0)
        drawPointer(painter, getHeaderBorderColor(), getHeaderBkColor());
    painter->restore();
}

QImage CKXChatViewItemObject::loadIcon(const QString &path)
{
    return ChatPictureCache::picture(QStringLiteral("icon"), path, [](const QString &file) {
        QImage icon(file);
        // A null image has width 0 and would pull the text beside it 34 px to the left. The fill
        // is needed because a new QImage holds uninitialised pixels.
        if (icon.isNull()) {
            icon = QImage(kIconSide, kIconSide, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
        }
        return icon;
    });
}

void CKXChatViewItemObject::drawLabel(QPainter *painter, const QString &text, double left, double top,
                                      const QColor &pen, const QFont &font, const QFont &widthFont)
{
    // The box is sized by widthFont while the text is drawn in font, so the two may differ.
    const QRectF labelRect(left, top, QFontMetrics(widthFont).horizontalAdvance(text), m_footerHeight);
    painter->save();
    painter->setPen(pen);
    painter->setFont(font);
    painter->drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QRectF CKXChatViewItemObject::drawLink(QPainter *painter, const QString &text, double right, double top,
                                       double height, int eventId)
{
    // The width comes from the hover font in both states, so the area does not change size under
    // the pointer when the font switches. With right at 234, a 48 px text starts at 186.
    const int width = QFontMetrics(m_pChatView->getDetailHoverFont()).horizontalAdvance(text);
    const QRectF linkRect(right - width, top, width, height);
    painter->save();
    painter->setPen(m_pChatView->getDetailColor());
    painter->setFont(m_hoverEventId == eventId ? m_pChatView->getDetailHoverFont() : m_pChatView->getDetailFont());
    painter->drawText(linkRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
    addArea(eventId, linkRect);
    return linkRect;
}
