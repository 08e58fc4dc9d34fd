#pragma once

#include "business/chat/transcript/CKXChatViewItemObject.h"

// A quotation card: title and price beside the icon, "报价单" and the
// "查看详情" link (area 4) in the footer.
class CKXChatViewItemQuote : public CKXChatViewItemObject
{
    Q_OBJECT
public:
    CKXChatViewItemQuote(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QColor getHeaderBkColor() override;
    QColor getHeaderBorderColor() override;
    QString price() const { return m_price; }

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_title;
    QString m_price;
    QImage m_icon;
};
