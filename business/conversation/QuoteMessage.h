/*
 * An inquiry message view whose constructor sets the quote type.
 */
#pragma once

#include "business/conversation/InquiryMessage.h"

class QuoteMessage : public InquiryMessage
{
public:
    QuoteMessage();
};
