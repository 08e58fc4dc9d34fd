/*
 * Converts a LocationCity to and from a QVariantMap, with both directions driven by one key table.
 */
#include "business/api/records/LocationCity.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Province, city and area each have two independent rows, an int id and a text name; nothing here
// checks that they agree. The key adress is matched letter for letter, so its spelling is part of
// the format.
const RecordKeys<LocationCity> kLocationCityKeys = {
    {QStringLiteral("id"), &LocationCity::id},
    {QStringLiteral("autoName"), &LocationCity::autoName},
    {QStringLiteral("phone"), &LocationCity::phone},
    {QStringLiteral("provinceID"), &LocationCity::provinceID},
    {QStringLiteral("province"), &LocationCity::province},
    {QStringLiteral("cityID"), &LocationCity::cityID},
    {QStringLiteral("city"), &LocationCity::city},
    {QStringLiteral("areaID"), &LocationCity::areaID},
    {QStringLiteral("area"), &LocationCity::area},
    {QStringLiteral("adress"), &LocationCity::adress},
    {QStringLiteral("introduce"), &LocationCity::introduce},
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
