#include "business/api/CimOrganInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CimOrganInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("phone"), phone);
    map.insert(QStringLiteral("describe"), describe);
    map.insert(QStringLiteral("py"), py);
    map.insert(QStringLiteral("linkMan"), linkMan);
    map.insert(QStringLiteral("address"), address);
    map.insert(QStringLiteral("pcd"), pcd);
    map.insert(QStringLiteral("groupId"), groupId);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("district"), district);
    return map;
}

void CimOrganInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    phone = map.value(QStringLiteral("phone")).toString();
    describe = map.value(QStringLiteral("describe")).toString();
    py = map.value(QStringLiteral("py")).toString();
    linkMan = map.value(QStringLiteral("linkMan")).toString();
    address = map.value(QStringLiteral("address")).toString();
    pcd = map.value(QStringLiteral("pcd")).toString();
    groupId = map.value(QStringLiteral("groupId")).toInt();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    district = map.value(QStringLiteral("district")).toInt();
}
