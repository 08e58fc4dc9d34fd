#include "business/api/SPInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SPInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("spOID"), spOID);
    map.insert(QStringLiteral("spUID"), spUID);
    map.insert(QStringLiteral("spBUID"), spBUID);
    map.insert(QStringLiteral("spAbbr"), spAbbr);
    map.insert(QStringLiteral("spOrg"), spOrg);
    map.insert(QStringLiteral("spName"), spName);
    return map;
}

void SPInfo::loadMap(const QVariantMap &map)
{
    spOID = map.value(QStringLiteral("spOID")).toInt();
    spUID = map.value(QStringLiteral("spUID")).toInt();
    spBUID = map.value(QStringLiteral("spBUID")).toString();
    spAbbr = map.value(QStringLiteral("spAbbr")).toString();
    spOrg = map.value(QStringLiteral("spOrg")).toString();
    spName = map.value(QStringLiteral("spName")).toString();
}
