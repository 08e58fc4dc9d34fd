/*
 * A chat message whose text is read from its parameters.
 */
#pragma once

#include "business/chat/ChatMessage.h"

class TextMessage : public ChatMessage
{
public:
    TextMessage();
    QString text() const;
};
