/*
 * Converts LocationCity to and from a map through one table.
 */
#include "business/api/LocationCity.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Province, city and area each travel as an ID and a name under separate keys, neither derived
// from the other. The key adress is matched as spelled.
const RecordKeys<LocationCity> kLocationCityKeys = {
    {"id", &LocationCity::id},
    {"autoName", &LocationCity::autoName},
    {"phone", &LocationCity::phone},
    {"provinceID", &LocationCity::provinceID},
    {"province", &LocationCity::province},
    {"cityID", &LocationCity::cityID},
    {"city", &LocationCity::city},
    {"areaID", &LocationCity::areaID},
    {"area", &LocationCity::area},
    {"adress", &LocationCity::adress},
    {"introduce", &LocationCity::introduce},
};
} // namespace

QVariantMap LocationCity::toMap() const
{
    return kLocationCityKeys.toMap(*this);
}

void LocationCity::loadMap(const QVariantMap &map)
{
    kLocationCityKeys.load(map, *this);
}
