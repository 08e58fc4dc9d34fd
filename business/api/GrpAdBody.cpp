/*
 * Wraps grpAdList in a one-key map; the key is written even when the list is empty.
 */
#include "business/api/GrpAdBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GrpAdBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAdList"), RecordConvert::toVariantList(grpAdList));
    return map;
}

void GrpAdBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(grpAdList, map.value(QStringLiteral("grpAdList")));
}
