/*
 * Converts a list of service staff through kListKeys, instantiated here for this type.
 */
#include "business/api/records/ServiceStaffListBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap ServiceStaffListBody::toMap() const
{
    return kListKeys<ServiceStaffListBody>.toMap(*this);
}

void ServiceStaffListBody::loadMap(const QVariantMap &map)
{
    kListKeys<ServiceStaffListBody>.load(map, *this);
}
