/*
 * A chat message view whose constructor sets the read-receipt type.
 */
#pragma once

#include "business/conversation/ChatMessage.h"

class ReadMessage : public ChatMessage
{
public:
    ReadMessage();
};
