#include "business/api/BusiGroupAd.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusiGroupAd::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("grpId"), grpId);
    map.insert(QStringLiteral("title"), title);
    map.insert(QStringLiteral("range"), range);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    map.insert(QStringLiteral("beginTime"), QVariant(qlonglong(beginTime)));
    map.insert(QStringLiteral("endTime"), QVariant(qlonglong(endTime)));
    map.insert(QStringLiteral("content"), content);
    return map;
}

void BusiGroupAd::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    grpId = map.value(QStringLiteral("grpId")).toInt();
    title = map.value(QStringLiteral("title")).toString();
    range = map.value(QStringLiteral("range")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
    beginTime = map.value(QStringLiteral("beginTime")).toLongLong();
    endTime = map.value(QStringLiteral("endTime")).toLongLong();
    content = map.value(QStringLiteral("content")).toString();
}
