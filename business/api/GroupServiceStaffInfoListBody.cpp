/*
 * Wraps a list of records in a map under the key list; toMap builds a new map on each call.
 */
#include "business/api/GroupServiceStaffInfoListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupServiceStaffInfoListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void GroupServiceStaffInfoListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
