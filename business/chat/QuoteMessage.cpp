#include "business/chat/QuoteMessage.h"

QuoteMessage::QuoteMessage()
{
    setType(9);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(QuoteMessage) == sizeof(InquiryMessage), "a view adds no data");
