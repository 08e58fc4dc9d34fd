#include "business/api/BusinessGroupInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusinessGroupInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("resultType"), resultType);
    map.insert(QStringLiteral("applyType"), applyType);
    map.insert(QStringLiteral("defendNum"), defendNum);
    map.insert(QStringLiteral("isUnp"), isUnp);
    map.insert(QStringLiteral("send"), send);
    map.insert(QStringLiteral("isQpc"), isQpc);
    map.insert(QStringLiteral("isSp"), isSp);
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

void BusinessGroupInfo::loadMap(const QVariantMap &map)
{
    organName = map.value(QStringLiteral("organName")).toString();
    resultType = map.value(QStringLiteral("resultType")).toInt();
    applyType = map.value(QStringLiteral("applyType")).toInt();
    defendNum = map.value(QStringLiteral("defendNum")).toInt();
    isUnp = map.value(QStringLiteral("isUnp")).toInt();
    send = map.value(QStringLiteral("send")).toInt();
    isQpc = map.value(QStringLiteral("isQpc")).toInt();
    isSp = map.value(QStringLiteral("isSp")).toInt();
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
