#include "business/api/GrpInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GrpInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("pinYin"), pinYin);
    map.insert(QStringLiteral("logo"), logo);
    map.insert(QStringLiteral("grpCode"), grpCode);
    map.insert(QStringLiteral("grpName"), grpName);
    map.insert(QStringLiteral("grpAbbr"), grpAbbr);
    map.insert(QStringLiteral("telephone"), telephone);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("isTest"), isTest);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("introduction"), introduction);
    map.insert(QStringLiteral("indId"), indId);
    return map;
}

void GrpInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    pinYin = map.value(QStringLiteral("pinYin")).toString();
    logo = map.value(QStringLiteral("logo")).toString();
    grpCode = map.value(QStringLiteral("grpCode")).toString();
    grpName = map.value(QStringLiteral("grpName")).toString();
    grpAbbr = map.value(QStringLiteral("grpAbbr")).toString();
    telephone = map.value(QStringLiteral("telephone")).toString();
    type = map.value(QStringLiteral("type")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    isTest = map.value(QStringLiteral("isTest")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    introduction = map.value(QStringLiteral("introduction")).toString();
    indId = map.value(QStringLiteral("indId")).toInt();
}
