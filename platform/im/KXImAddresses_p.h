#pragma once

#include "platform/core/KXUtils.h"
#include "platform/services/KXConfiger.h"

// The account's address conversions with the domains the configuration holds
// at the moment of the call.
namespace KXImAddresses {

inline QString jid(const QString &id)
{
    return KXUtils::getJidString(id, KXConfiger::instance()->getDomain());
}

inline QString idFromJid(const QString &jid)
{
    return KXUtils::getIdFromJid(jid, KXConfiger::instance()->getDomain());
}

inline QString roomJid(const QString &id)
{
    return KXUtils::getRoomJid(id, KXConfiger::instance()->getMucDomain());
}

} // namespace KXImAddresses
