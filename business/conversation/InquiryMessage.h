/*
 * Views a chat message as an inquiry, adding only a constructor.
 */
#pragma once

#include "business/conversation/ChatMessage.h"

class InquiryMessage : public ChatMessage
{
public:
    InquiryMessage();
};
