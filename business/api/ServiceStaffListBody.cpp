/*
 * Converts a body whose whole content is one list, stored under the key "list".
 */
#include "business/api/ServiceStaffListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ServiceStaffListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void ServiceStaffListBody::loadMap(const QVariantMap &map)
{
    // Earlier entries are still in list when this call starts.
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
