/*
 * Converts one observer through the user key table kept in SharedRecordKeys_p.h, instantiated for
 * this type.
 */
#include "business/api/records/BusinessGroupObservers.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap BusinessGroupObservers::toMap() const
{
    return kUserKeys<BusinessGroupObservers>.toMap(*this);
}

void BusinessGroupObservers::loadMap(const QVariantMap &map)
{
    kUserKeys<BusinessGroupObservers>.load(map, *this);
}
