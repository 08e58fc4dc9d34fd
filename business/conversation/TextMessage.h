/*
 * Gives a message of type Text direct access to its "text" parameter.
 */
#pragma once

#include "business/conversation/ChatMessage.h"

class TextMessage : public ChatMessage
{
public:
    TextMessage();
    QString text() const;
};
