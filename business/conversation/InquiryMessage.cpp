#include "business/conversation/InquiryMessage.h"

#include "business/constants/KXBusiConstants.h"

InquiryMessage::InquiryMessage()
{
    setType(KXMessageType::Inquiry);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(InquiryMessage) == sizeof(ChatMessage), "a view adds no data");
