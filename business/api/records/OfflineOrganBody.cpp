/*
 * Converts an organisation with its photos, categories and vehicles to and from a map. The organ
 * key holds a single nested record, while the three others hold lists; one table covers both
 * directions.
 */
#include "business/api/records/OfflineOrganBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OfflineOrganBody> kOfflineOrganBodyKeys = {
    {QStringLiteral("organ"), &OfflineOrganBody::organ},
    {QStringLiteral("organPhotoList"), &OfflineOrganBody::organPhotoList},
    {QStringLiteral("organCategoryList"), &OfflineOrganBody::organCategoryList},
    {QStringLiteral("organVehicleList"), &OfflineOrganBody::organVehicleList},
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
