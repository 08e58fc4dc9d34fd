/*
 * Takes in whatever it is offered and narrows it only on filtering, where a missing or empty
 * "FilterKeys" matches no session instead of all of them.
 */
#include "business/conversation/KXSessionListManager.h"

#include "platform/core/KXSession.h"

KXSessionListManager::KXSessionListManager()
    : ListManager(2)
{
}

bool KXSessionListManager::acceptData(void *)
{
    return true;
}

bool KXSessionListManager::matchFilter(void *object, QHash<QString, QVariant> filter)
{
    if (!object)
        return false;
    const QString keys = filter.value(QStringLiteral("FilterKeys")).toString();
    if (keys.isEmpty())
        return false;
    return static_cast<KXSession *>(object)->getName().contains(keys, Qt::CaseSensitive);
}
