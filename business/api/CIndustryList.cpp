#include "business/api/CIndustryList.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CIndustryList::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("childCnt"), childCnt);
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("isEnd"), isEnd);
    map.insert(QStringLiteral("isShow"), isShow);
    map.insert(QStringLiteral("level"), level);
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("parentID"), parentID);
    map.insert(QStringLiteral("pinYin"), pinYin);
    map.insert(QStringLiteral("sortOrder"), sortOrder);
    map.insert(QStringLiteral("type"), type);
    return map;
}

void CIndustryList::loadMap(const QVariantMap &map)
{
    childCnt = map.value(QStringLiteral("childCnt")).toInt();
    code = map.value(QStringLiteral("code")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    isEnd = map.value(QStringLiteral("isEnd")).toInt();
    isShow = map.value(QStringLiteral("isShow")).toInt();
    level = map.value(QStringLiteral("level")).toInt();
    name = map.value(QStringLiteral("name")).toString();
    parentID = map.value(QStringLiteral("parentID")).toInt();
    pinYin = map.value(QStringLiteral("pinYin")).toString();
    sortOrder = map.value(QStringLiteral("sortOrder")).toInt();
    type = map.value(QStringLiteral("type")).toInt();
}
