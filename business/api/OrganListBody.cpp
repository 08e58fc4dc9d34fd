/*
 * Moves the organs list between the record and a QVariantMap, leaving the conversion of its
 * elements to RecordConvert.
 */
#include "business/api/OrganListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organs"), RecordConvert::toVariantList(organs));
    return map;
}

void OrganListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organs, map.value(QStringLiteral("list")));
}
