#include "business/api/AreaInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AreaInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grade"), grade);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("language"), language);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("parentID"), parentID);
    map.insert(QStringLiteral("path"), path);
    map.insert(QStringLiteral("tradeType"), tradeType);
    return map;
}

void AreaInfo::loadMap(const QVariantMap &map)
{
    grade = map.value(QStringLiteral("grade")).toInt();
    id = map.value(QStringLiteral("id")).toInt();
    language = map.value(QStringLiteral("language")).toString();
    name = map.value(QStringLiteral("name")).toString();
    parentID = map.value(QStringLiteral("parentID")).toInt();
    path = map.value(QStringLiteral("path")).toString();
    tradeType = map.value(QStringLiteral("tradeType")).toInt();
}
