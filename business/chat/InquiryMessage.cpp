#include "business/chat/InquiryMessage.h"

InquiryMessage::InquiryMessage()
{
    setType(8);
}

