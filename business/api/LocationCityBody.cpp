/*
 * Wraps a list in a one-key map; the key is partList, which the type's name does not suggest.
 */
#include "business/api/LocationCityBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LocationCityBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("partList"), RecordConvert::toVariantList(partList));
    return map;
}

void LocationCityBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(partList, map.value(QStringLiteral("partList")));
}
