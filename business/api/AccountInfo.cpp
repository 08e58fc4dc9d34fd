#include "business/api/AccountInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AccountInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("atype"), atype);
    map.insert(QStringLiteral("ctype"), ctype);
    map.insert(QStringLiteral("accountInfo"), accountInfo);
    map.insert(QStringLiteral("accountNo"), accountNo);
    map.insert(QStringLiteral("createUid"), createUid);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUid"), updateUid);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("accountName"), accountName);
    map.insert(QStringLiteral("createOrgId"), createOrgId);
    return map;
}

void AccountInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    atype = map.value(QStringLiteral("atype")).toString();
    ctype = map.value(QStringLiteral("ctype")).toString();
    accountInfo = map.value(QStringLiteral("accountInfo")).toString();
    accountNo = map.value(QStringLiteral("accountNo")).toString();
    createUid = map.value(QStringLiteral("createUid")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUid = map.value(QStringLiteral("updateUid")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    type = map.value(QStringLiteral("type")).toInt();
    accountName = map.value(QStringLiteral("accountName")).toString();
    createOrgId = map.value(QStringLiteral("createOrgId")).toInt();
}
