#include "business/chat/PackMessage.h"

PackMessage::PackMessage()
{
    setType(15);
}

void PackMessage::setLinkTitle(const QString &value)
{
    setContentParam(QStringLiteral("linkTitle"), value);
}

void PackMessage::setLinkDesc(const QString &value)
{
    setContentParam(QStringLiteral("linkDesc"), value);
}
