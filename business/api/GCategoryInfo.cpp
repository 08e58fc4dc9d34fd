#include "business/api/GCategoryInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GCategoryInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("isShow"), isShow);
    map.insert(QStringLiteral("level"), level);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("parentID"), parentID);
    map.insert(QStringLiteral("pinYin"), pinYin);
    map.insert(QStringLiteral("sortOrder"), sortOrder);
    return map;
}

void GCategoryInfo::loadMap(const QVariantMap &map)
{
    code = map.value(QStringLiteral("code")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    isShow = map.value(QStringLiteral("isShow")).toInt();
    level = map.value(QStringLiteral("level")).toInt();
    name = map.value(QStringLiteral("name")).toString();
    parentID = map.value(QStringLiteral("parentID")).toInt();
    pinYin = map.value(QStringLiteral("pinYin")).toString();
    sortOrder = map.value(QStringLiteral("sortOrder")).toInt();
}
