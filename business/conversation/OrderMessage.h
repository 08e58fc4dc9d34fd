/*
 * A quote message view with setters for the payment and link fields.
 */
#pragma once

#include "business/conversation/QuoteMessage.h"

class OrderMessage : public QuoteMessage
{
public:
    OrderMessage();
    void setIsPay(const QString &value);
    void setLinkTitle(const QString &value);
    void setLinkDesc(const QString &value);
    void setLinkId(const QString &value);
};
