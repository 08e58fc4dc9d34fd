#include "business/conversation/NoticeMessage.h"

#include "business/constants/KXBusiConstants.h"

NoticeMessage::NoticeMessage()
{
    setType(KXMessageType::Notice);
}

NoticeMessage::NoticeMessage(const KXMessage &message)
    : ChatMessage(message)
{
}

QString NoticeMessage::text() const
{
    return getParam(QStringLiteral("text")).toString();
}

// The context makes plain KXMessage objects; the client uses them through this view.
static_assert(sizeof(NoticeMessage) == sizeof(ChatMessage), "a view adds no data");
