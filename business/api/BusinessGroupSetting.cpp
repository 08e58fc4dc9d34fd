#include "business/api/BusinessGroupSetting.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusinessGroupSetting::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("joinAudit"), joinAudit);
    map.insert(QStringLiteral("goodsAudit"), goodsAudit);
    map.insert(QStringLiteral("defendLeaveTo"), defendLeaveTo);
    map.insert(QStringLiteral("defendLeaveDay"), defendLeaveDay);
    map.insert(QStringLiteral("defendCnt"), defendCnt);
    map.insert(QStringLiteral("friends"), friends);
    map.insert(QStringLiteral("outFriendsDay"), outFriendsDay);
    map.insert(QStringLiteral("agreement"), agreement);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void BusinessGroupSetting::loadMap(const QVariantMap &map)
{
    grpId = map.value(QStringLiteral("grpId")).toInt();
    joinAudit = map.value(QStringLiteral("joinAudit")).toInt();
    goodsAudit = map.value(QStringLiteral("goodsAudit")).toInt();
    defendLeaveTo = map.value(QStringLiteral("defendLeaveTo")).toInt();
    defendLeaveDay = map.value(QStringLiteral("defendLeaveDay")).toInt();
    defendCnt = map.value(QStringLiteral("defendCnt")).toInt();
    friends = map.value(QStringLiteral("friends")).toInt();
    outFriendsDay = map.value(QStringLiteral("outFriendsDay")).toInt();
    agreement = map.value(QStringLiteral("agreement")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
