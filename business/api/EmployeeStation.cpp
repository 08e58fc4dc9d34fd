#include "business/api/EmployeeStation.h"

#include "business/api/RecordConvert_p.h"

QVariantMap EmployeeStation::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("rightsName"), rightsName);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("position"), position);
    map.insert(QStringLiteral("positionName"), positionName);
    map.insert(QStringLiteral("isCfg"), isCfg);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("rights"), rights);
    return map;
}

void EmployeeStation::loadMap(const QVariantMap &map)
{
    rightsName = map.value(QStringLiteral("rightsName")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    position = map.value(QStringLiteral("position")).toString();
    positionName = map.value(QStringLiteral("positionName")).toString();
    isCfg = map.value(QStringLiteral("isCfg")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    rights = map.value(QStringLiteral("rights")).toString();
}
