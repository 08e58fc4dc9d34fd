/*
 * Presents a ChatMessage as type 16, set by its constructor.
 */
#pragma once

#include "business/chat/ChatMessage.h"

class ReadMessage : public ChatMessage
{
public:
    ReadMessage();
};
