#include "business/api/IndustryCategory.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndustryCategory::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("familyId"), familyId);
    map.insert(QStringLiteral("className"), className);
    return map;
}

void IndustryCategory::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    indId = map.value(QStringLiteral("indId")).toInt();
    familyId = map.value(QStringLiteral("familyId")).toInt();
    className = map.value(QStringLiteral("className")).toString();
}
