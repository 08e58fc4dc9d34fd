#include "business/api/OrganRoleType.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganRoleType::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("familyId"), familyId);
    map.insert(QStringLiteral("classifyId"), classifyId);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("crName"), crName);
    map.insert(QStringLiteral("explain"), explain);
    map.insert(QStringLiteral("appPapMs"), appPapMs);
    map.insert(QStringLiteral("pcPapMs"), pcPapMs);
    map.insert(QStringLiteral("appMs"), appMs);
    map.insert(QStringLiteral("pcMs"), pcMs);
    return map;
}

void OrganRoleType::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    indId = map.value(QStringLiteral("indId")).toInt();
    familyId = map.value(QStringLiteral("familyId")).toInt();
    classifyId = map.value(QStringLiteral("classifyId")).toInt();
    sort = map.value(QStringLiteral("sort")).toInt();
    crName = map.value(QStringLiteral("crName")).toString();
    explain = map.value(QStringLiteral("explain")).toString();
    appPapMs = map.value(QStringLiteral("appPapMs")).toString();
    pcPapMs = map.value(QStringLiteral("pcPapMs")).toString();
    appMs = map.value(QStringLiteral("appMs")).toString();
    pcMs = map.value(QStringLiteral("pcMs")).toString();
}
