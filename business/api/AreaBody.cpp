/*
 * Carries a list of areas under the key areaList; loading does not clear the list here first.
 */
#include "business/api/AreaBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AreaBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("areaList"), RecordConvert::toVariantList(areaList));
    return map;
}

void AreaBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(areaList, map.value(QStringLiteral("areaList")));
}
