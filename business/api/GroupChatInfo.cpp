#include "business/api/GroupChatInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupChatInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpAbbr"), grpAbbr);
    map.insert(QStringLiteral("roomId"), roomId);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("domains"), domains);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("info"), info);
    map.insert(QStringLiteral("createBuId"), createBuId);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("isClose"), isClose);
    map.insert(QStringLiteral("grpId"), grpId);
    return map;
}

void GroupChatInfo::loadMap(const QVariantMap &map)
{
    grpAbbr = map.value(QStringLiteral("grpAbbr")).toString();
    roomId = map.value(QStringLiteral("roomId")).toString();
    type = map.value(QStringLiteral("type")).toInt();
    domains = map.value(QStringLiteral("domains")).toString();
    title = map.value(QStringLiteral("title")).toString();
    info = map.value(QStringLiteral("info")).toString();
    createBuId = map.value(QStringLiteral("createBuId")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    isClose = map.value(QStringLiteral("isClose")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
}
