#pragma once

#include "ui/CKXChatViewItem.h"

// A line centred across the transcript, without avatar or bubble.
// Subclasses measure it (calcSize) and paint it.
class CKXChatViewItemNotice : public CKXChatViewItem
{
public:
    CKXChatViewItemNotice(const QString &msgId, IChatViewItemData *data, QGraphicsItem *parent);

    // The line takes the view's width; the content box of the measured size
    // is centred in it, 5 px from the top and bottom.
    void setPosition(double x, double y, double width, double height, double viewWidth) override;
    QRectF getContentRect() override;

protected:
    QRectF m_contentRect;
    int m_lineHeight;
};
