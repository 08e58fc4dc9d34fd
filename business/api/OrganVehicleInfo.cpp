#include "business/api/OrganVehicleInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganVehicleInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("brandID"), brandID);
    map.insert(QStringLiteral("brandName"), brandName);
    map.insert(QStringLiteral("makeID"), makeID);
    map.insert(QStringLiteral("makeName"), makeName);
    map.insert(QStringLiteral("seriesID"), seriesID);
    map.insert(QStringLiteral("seriesName"), seriesName);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void OrganVehicleInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    brandID = QString::number(map.value(QStringLiteral("brandID")).toInt());
    brandName = map.value(QStringLiteral("brandName")).toString();
    makeID = QString::number(map.value(QStringLiteral("makeID")).toInt());
    makeName = map.value(QStringLiteral("makeName")).toString();
    seriesID = QString::number(map.value(QStringLiteral("seriesID")).toInt());
    seriesName = map.value(QStringLiteral("seriesName")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
