/*
 * Converts the organs list to and from a QVariantMap under one key, with RecordConvert handling
 * the elements.
 */
#include "business/api/OrganInfoExtBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganInfoExtBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organs"), RecordConvert::toVariantList(organs));
    return map;
}

void OrganInfoExtBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organs, map.value(QStringLiteral("organs")));
}
