/*
 * A chat message view with setters for a link's title and description.
 */
#pragma once

#include "business/conversation/ChatMessage.h"

class PackMessage : public ChatMessage
{
public:
    PackMessage();
    void setLinkTitle(const QString &value);
    void setLinkDesc(const QString &value);
};
