#include "business/chat/NoticeMessage.h"

NoticeMessage::NoticeMessage()
{
    setType(12);
}

NoticeMessage::NoticeMessage(const KXMessage &message)
    : ChatMessage(message)
{
}

QString NoticeMessage::text() const
{
    return getParam(QStringLiteral("text")).toString();
}
