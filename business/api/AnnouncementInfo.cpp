#include "business/api/AnnouncementInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AnnouncementInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("isEffective"), isEffective);
    map.insert(QStringLiteral("isDeleted"), isDeleted);
    map.insert(QStringLiteral("startTime"), QVariant(qlonglong(startTime)));
    map.insert(QStringLiteral("endTime"), QVariant(qlonglong(endTime)));
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("content"), content);
    return map;
}

void AnnouncementInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    title = map.value(QStringLiteral("title")).toString();
    sort = map.value(QStringLiteral("sort")).toInt();
    isEffective = map.value(QStringLiteral("isEffective")).toInt();
    isDeleted = map.value(QStringLiteral("isDeleted")).toInt();
    startTime = map.value(QStringLiteral("startTime")).toLongLong();
    endTime = map.value(QStringLiteral("endTime")).toLongLong();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    content = map.value(QStringLiteral("content")).toString();
}
