/*
 * Presents an InquiryMessage as type 9, set by its constructor.
 */
#pragma once

#include "business/chat/InquiryMessage.h"

class QuoteMessage : public InquiryMessage
{
public:
    QuoteMessage();
};
