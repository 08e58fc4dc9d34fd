/*
 * Gives a notice a full-width row with a centred content box and lets it take hover, touch and the
 * left button.
 */
#include "business/chat/transcript/CKXChatViewItemNotice.h"

CKXChatViewItemNotice::CKXChatViewItemNotice(const QString &msgId, IChatViewItemData *data, QGraphicsItem *parent)
    : CKXChatViewItem(msgId, data, parent)
    , m_lineHeight(20)
{
    setAcceptHoverEvents(true);
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void CKXChatViewItemNotice::setPosition(double x, double y, double width, double height, double viewWidth)
{
    setRect(x, y, viewWidth, height);
    // A 108 x 54 notice in a 400 px view gets a 108 x 44 box at x = 146.
    m_contentRect = QRectF((viewWidth - width) / 2, y + 5, width, height - 10);
}

QRectF CKXChatViewItemNotice::getContentRect()
{
    return m_contentRect;
}
