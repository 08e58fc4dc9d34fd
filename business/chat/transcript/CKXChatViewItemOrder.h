#pragma once

#include "business/chat/transcript/CKXChatViewItemInquiry.h"

// An order card: title and price beside the icon, "订单" with the payment
// state and the "查看详情" link (area 4) in the footer.
class CKXChatViewItemOrder : public CKXChatViewItemInquiry
{
    Q_OBJECT
public:
    CKXChatViewItemOrder(KXMessage *message, IChatViewTalkItemData *data, QGraphicsItem *parent);

    QString payText() const { return m_payText; }
    QString price() const { return m_price; }

    // "¥" in front of a price that holds none.
    static QString priceText(const QString &price);

protected:
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_payText;
    QString m_price;
};
