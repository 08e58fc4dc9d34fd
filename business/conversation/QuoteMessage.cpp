#include "business/conversation/QuoteMessage.h"

#include "business/constants/KXBusiConstants.h"

QuoteMessage::QuoteMessage()
{
    setType(KXMessageType::Quote);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(QuoteMessage) == sizeof(InquiryMessage), "a view adds no data");
