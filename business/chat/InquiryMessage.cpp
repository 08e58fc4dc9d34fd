#include "business/chat/InquiryMessage.h"

InquiryMessage::InquiryMessage()
{
    setType(8);
}


// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(InquiryMessage) == sizeof(ChatMessage), "a view adds no data");
