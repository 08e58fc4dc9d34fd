/*
 * Writes the payment and link fields of an order into the message's content parameters, each
 * setter under its own key. The class keeps no data itself, so a value set here belongs to the
 * underlying message.
 */
#include "business/conversation/OrderMessage.h"

#include "business/constants/KXBusiConstants.h"

OrderMessage::OrderMessage()
{
    setType(KXMessageType::Order);
}

void OrderMessage::setIsPay(const QString &value)
{
    setContentParam(QStringLiteral("isPay"), value);
}

void OrderMessage::setLinkTitle(const QString &value)
{
    setContentParam(QStringLiteral("linkTitle"), value);
}

void OrderMessage::setLinkDesc(const QString &value)
{
    setContentParam(QStringLiteral("linkDesc"), value);
}

void OrderMessage::setLinkId(const QString &value)
{
    setContentParam(QStringLiteral("linkId"), value);
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(OrderMessage) == sizeof(QuoteMessage), "a view adds no data");
