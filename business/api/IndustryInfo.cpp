#include "business/api/IndustryInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndustryInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("familyId"), familyId);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("className"), className);
    map.insert(QStringLiteral("appPapMs"), appPapMs);
    map.insert(QStringLiteral("pcPapMs"), pcPapMs);
    map.insert(QStringLiteral("appMs"), appMs);
    map.insert(QStringLiteral("pcMs"), pcMs);
    map.insert(QStringLiteral("classifyRolesList"), RecordConvert::toVariantList(classifyRolesList));
    return map;
}

void IndustryInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    indId = map.value(QStringLiteral("indId")).toInt();
    familyId = map.value(QStringLiteral("familyId")).toInt();
    sort = map.value(QStringLiteral("sort")).toInt();
    className = map.value(QStringLiteral("className")).toString();
    appPapMs = map.value(QStringLiteral("appPapMs")).toString();
    pcPapMs = map.value(QStringLiteral("pcPapMs")).toString();
    appMs = map.value(QStringLiteral("appMs")).toString();
    pcMs = map.value(QStringLiteral("pcMs")).toString();
    RecordConvert::appendFrom(classifyRolesList, map.value(QStringLiteral("classifyRolesList")));
}
