#include "business/conversation/TextMessage.h"

#include "business/constants/KXBusiConstants.h"

TextMessage::TextMessage()
{
    setType(KXMessageType::Text);
}

QString TextMessage::text() const
{
    return getParam(QStringLiteral("text")).toString();
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(TextMessage) == sizeof(ChatMessage), "a view adds no data");
