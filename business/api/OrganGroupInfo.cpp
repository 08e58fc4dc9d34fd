#include "business/api/OrganGroupInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganGroupInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("groupID"), groupID);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("unionID"), unionID);
    map.insert(QStringLiteral("groupOrganID"), groupOrganID);
    return map;
}

void OrganGroupInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    groupID = map.value(QStringLiteral("groupID")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    unionID = map.value(QStringLiteral("unionID")).toInt();
    groupOrganID = map.value(QStringLiteral("groupOrganID")).toInt();
}
