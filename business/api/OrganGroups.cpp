#include "business/api/OrganGroups.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganGroups::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("memberCount"), memberCount);
    map.insert(QStringLiteral("offlineCount"), offlineCount);
    map.insert(QStringLiteral("collectCount"), collectCount);
    map.insert(QStringLiteral("groupMembers"), RecordConvert::toVariantList(groupMembers));
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("groupName"), groupName);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("defaulted"), defaulted);
    map.insert(QStringLiteral("groupCode"), groupCode);
    return map;
}

void OrganGroups::loadMap(const QVariantMap &map)
{
    memberCount = map.value(QStringLiteral("memberCount")).toInt();
    offlineCount = map.value(QStringLiteral("offlineCount")).toInt();
    collectCount = map.value(QStringLiteral("collectCount")).toInt();
    RecordConvert::appendFrom(groupMembers, map.value(QStringLiteral("groupMembers")));
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    sort = map.value(QStringLiteral("sort")).toInt();
    groupName = map.value(QStringLiteral("groupName")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    defaulted = map.value(QStringLiteral("defaulted")).toInt();
    groupCode = map.value(QStringLiteral("groupCode")).toString();
}
