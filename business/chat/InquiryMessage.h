/*
 * A chat message whose constructor sets type 8.
 */
#pragma once

#include "business/chat/ChatMessage.h"

class InquiryMessage : public ChatMessage
{
public:
    InquiryMessage();
};
