#pragma once

#include "platform/core/KXMessage.h"

#include <QString>

// The copy of a stored message that is sent on to another conversation: the
// same kind and body under a new id of the sender's, in the target session,
// from the sender, stamped now. The original's business union and its room's
// member and read lists stay behind: they mean nothing in the target.
class ForwardedMessage
{
public:
    // The copy has a parameter map of its own: the original is left as it was.
    static KXMessage make(const KXMessage &original, const QString &targetSessionId, const QString &ownBuId);
};
