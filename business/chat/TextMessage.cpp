/*
 * Sets message type 2 and reads the text from the "text" parameter.
 */
#include "business/chat/TextMessage.h"

TextMessage::TextMessage()
{
    setType(2);
}

QString TextMessage::text() const
{
    return getParam(QStringLiteral("text")).toString();
}
