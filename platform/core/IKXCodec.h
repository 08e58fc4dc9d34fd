#pragma once

#include "platform/core/KXMessage.h"

#include <QHash>
#include <QString>
#include <QVariant>

// The chat-message body codec, implemented by the client.
class IKXCodec
{
public:
    // The text sent as the XMPP message body; nothing is sent when it is empty.
    virtual QString encode(KXMessage message) = 0;
    // Fills the message (type, id, content) from a received body text.
    virtual void decode(KXMessage *message, QString body) = 0;
    // Fills a notice from publish-subscribe fields; a message left without an
    // id is dropped by the caller.
    virtual void decodeEvent(KXMessage *message, QHash<QString, QVariant> fields) = 0;
    virtual ~IKXCodec() = default;
};
