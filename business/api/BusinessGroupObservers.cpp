/*
 * Relies on the kUserKeys template, instantiated here for this type, instead of a table of its
 * own.
 */
#include "business/api/BusinessGroupObservers.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap BusinessGroupObservers::toMap() const
{
    return kUserKeys<BusinessGroupObservers>.toMap(*this);
}

void BusinessGroupObservers::loadMap(const QVariantMap &map)
{
    kUserKeys<BusinessGroupObservers>.load(map, *this);
}
