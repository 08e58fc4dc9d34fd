#include "business/api/CollectOrganInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CollectOrganInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("collectOrgId"), collectOrgId);
    map.insert(QStringLiteral("createTime"), createTime);
    map.insert(QStringLiteral("remark"), remark);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("cityId"), cityId);
    map.insert(QStringLiteral("className"), className);
    map.insert(QStringLiteral("cityName"), cityName);
    map.insert(QStringLiteral("scope"), scope);
    map.insert(QStringLiteral("keyword"), keyword);
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    return map;
}

void CollectOrganInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    userId = map.value(QStringLiteral("userId")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    collectOrgId = map.value(QStringLiteral("collectOrgId")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toString();
    remark = map.value(QStringLiteral("remark")).toString();
    organName = map.value(QStringLiteral("organName")).toString();
    cityId = map.value(QStringLiteral("cityId")).toInt();
    className = map.value(QStringLiteral("className")).toString();
    cityName = map.value(QStringLiteral("cityName")).toString();
    scope = map.value(QStringLiteral("scope")).toString();
    keyword = map.value(QStringLiteral("keyword")).toString();
    mode = map.value(QStringLiteral("mode")).toInt();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
}
