#include "business/api/OrganLabelExt.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganLabelExt::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("isDefault"), isDefault);
    map.insert(QStringLiteral("labelName"), labelName);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateUID"), updateUID);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("count"), count);
    return map;
}

void OrganLabelExt::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    isDefault = map.value(QStringLiteral("isDefault")).toInt();
    labelName = map.value(QStringLiteral("labelName")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateUID = map.value(QStringLiteral("updateUID")).toInt();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    type = map.value(QStringLiteral("type")).toInt();
    count = map.value(QStringLiteral("count")).toInt();
}
