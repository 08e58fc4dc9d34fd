/*
 * Moves an organ and its three lists to and from a QVariantMap, using one table for both
 * directions.
 */
#include "business/api/OfflineOrganBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The same row form covers the single organ record and the three QList members.
const RecordKeys<OfflineOrganBody> kOfflineOrganBodyKeys = {
    {"organ", &OfflineOrganBody::organ},
    {"organPhotoList", &OfflineOrganBody::organPhotoList},
    {"organCategoryList", &OfflineOrganBody::organCategoryList},
    {"organVehicleList", &OfflineOrganBody::organVehicleList},
};
} // namespace

QVariantMap OfflineOrganBody::toMap() const
{
    return kOfflineOrganBodyKeys.toMap(*this);
}

void OfflineOrganBody::loadMap(const QVariantMap &map)
{
    kOfflineOrganBodyKeys.load(map, *this);
}
