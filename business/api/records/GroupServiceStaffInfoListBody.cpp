/*
 * Converts the staff list through the shared kListKeys template, instantiated for this type, so no
 * key is spelled here.
 */
#include "business/api/records/GroupServiceStaffInfoListBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap GroupServiceStaffInfoListBody::toMap() const
{
    return kListKeys<GroupServiceStaffInfoListBody>.toMap(*this);
}

void GroupServiceStaffInfoListBody::loadMap(const QVariantMap &map)
{
    kListKeys<GroupServiceStaffInfoListBody>.load(map, *this);
}
