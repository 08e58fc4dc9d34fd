#include "business/conversation/PackMessage.h"

#include "business/constants/KXBusiConstants.h"

PackMessage::PackMessage()
{
    setType(KXMessageType::Pack);
}

void PackMessage::setLinkTitle(const QString &value)
{
    setContentParam(QStringLiteral("linkTitle"), value);
}

void PackMessage::setLinkDesc(const QString &value)
{
    setContentParam(QStringLiteral("linkDesc"), value);
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(PackMessage) == sizeof(ChatMessage), "a view adds no data");
