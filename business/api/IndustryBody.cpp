/*
 * Wraps a list in a map under the key list, with RecordConvert handling the entries in both
 * directions.
 */
#include "business/api/IndustryBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndustryBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void IndustryBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
