/*
 * Carries a list to and from a map under the single key "list".
 */
#include "business/api/ServiceSessionListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ServiceSessionListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void ServiceSessionListBody::loadMap(const QVariantMap &map)
{
    // The existing list is passed in as it stands, not emptied first.
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
