/*
 * Converts a LocationCityBody to and from a map; the list member is named partList, so the file
 * keeps its own one-row table.
 */
#include "business/api/records/LocationCityBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<LocationCityBody> kLocationCityBodyKeys = {
    {QStringLiteral("partList"), &LocationCityBody::partList},
};
} // namespace

QVariantMap LocationCityBody::toMap() const
{
    return kLocationCityBodyKeys.toMap(*this);
}

void LocationCityBody::loadMap(const QVariantMap &map)
{
    kLocationCityBodyKeys.load(map, *this);
}
