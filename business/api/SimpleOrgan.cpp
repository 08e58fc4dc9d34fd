#include "business/api/SimpleOrgan.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SimpleOrgan::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("grpName"), grpName);
    map.insert(QStringLiteral("grpAbbr"), grpAbbr);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    return map;
}

void SimpleOrgan::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    grpName = map.value(QStringLiteral("grpName")).toString();
    grpAbbr = map.value(QStringLiteral("grpAbbr")).toString();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
}
