/*
 * Makes a forwarded message by copying the original and then overwriting whatever ties it to its
 * old conversation.
 */
#include "business/conversation/ForwardedMessage.h"

#include "platform/core/KXUtils.h"

KXMessage ForwardedMessage::make(const KXMessage &original, const QString &targetSessionId, const QString &ownBuId)
{
    // Assignment copies the parameter map; copy construction would share it.
    KXMessage copy;
    copy = original;
    copy.setID(QStringLiteral("%1_%2").arg(ownBuId, KXUtils::createObjGuid()));
    copy.setSessionId(targetSessionId);
    copy.setSenderId(ownBuId);
    copy.setTime(KXUtils::getCurrentTimestamp());
    // Overwritten with empty text, not removed: KXCodecImpl::encode takes a message's own union
    // entry ahead of the session's.
    copy.setExtendParam(QStringLiteral("unionId"), QString(), QStringLiteral("business"));
    copy.setExtendParam(QStringLiteral("unionName"), QString(), QStringLiteral("business"));
    copy.setRoommates(QString());
    copy.setReadmates(QString());
    return copy;
}
