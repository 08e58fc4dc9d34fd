/*
 * Holds the cims list under a single map key, leaving the conversion in both directions to
 * RecordConvert.
 */
#include "business/api/CimOrganBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CimOrganBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("cims"), RecordConvert::toVariantList(cims));
    return map;
}

void CimOrganBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(cims, map.value(QStringLiteral("cims")));
}
