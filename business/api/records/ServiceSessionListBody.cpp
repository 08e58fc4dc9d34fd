/*
 * Converts a list of service sessions by the shared table whose only key is "list".
 */
#include "business/api/records/ServiceSessionListBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap ServiceSessionListBody::toMap() const
{
    return kListKeys<ServiceSessionListBody>.toMap(*this);
}

void ServiceSessionListBody::loadMap(const QVariantMap &map)
{
    kListKeys<ServiceSessionListBody>.load(map, *this);
}
