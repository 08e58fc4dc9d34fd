#include "business/api/OrganCategoryInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganCategoryInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("categoryID"), categoryID);
    map.insert(QStringLiteral("categoryName"), categoryName);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void OrganCategoryInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    categoryID = map.value(QStringLiteral("categoryID")).toString();
    categoryName = map.value(QStringLiteral("categoryName")).toString();
    sort = map.value(QStringLiteral("sort")).toInt();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
