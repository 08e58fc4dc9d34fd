#include "business/api/FriendInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("name"), name);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("unionID"), unionID);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("logoPath"), logoPath);
    map.insert(QStringLiteral("py"), py);
    map.insert(QStringLiteral("unionName"), unionName);
    map.insert(QStringLiteral("unionType"), unionType);
    map.insert(QStringLiteral("unionOrganID"), unionOrganID);
    map.insert(QStringLiteral("mark"), mark);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("isFixed"), isFixed);
    map.insert(QStringLiteral("isShare"), isShare);
    map.insert(QStringLiteral("shareOrganID"), shareOrganID);
    map.insert(QStringLiteral("shareOrganName"), shareOrganName);
    map.insert(QStringLiteral("province"), province);
    map.insert(QStringLiteral("city"), city);
    map.insert(QStringLiteral("memberID"), memberID);
    map.insert(QStringLiteral("users"), RecordConvert::toVariantList(users));
    map.insert(QStringLiteral("organTypes"), organTypes);
    map.insert(QStringLiteral("isCertified"), isCertified);
    map.insert(QStringLiteral("salesManName"), salesManName);
    map.insert(QStringLiteral("salesUserId"), salesUserId);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    map.insert(QStringLiteral("mode"), mode);
    return map;
}

void FriendInfo::loadMap(const QVariantMap &map)
{
    name = map.value(QStringLiteral("name")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    unionID = map.value(QStringLiteral("unionID")).toInt();
    type = map.value(QStringLiteral("type")).toInt();
    logoPath = map.value(QStringLiteral("logoPath")).toString();
    py = map.value(QStringLiteral("py")).toString();
    unionName = map.value(QStringLiteral("unionName")).toString();
    unionType = map.value(QStringLiteral("unionType")).toString();
    unionOrganID = map.value(QStringLiteral("unionOrganID")).toInt();
    mark = map.value(QStringLiteral("mark")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    isFixed = map.value(QStringLiteral("isFixed")).toInt();
    isShare = map.value(QStringLiteral("isShare")).toInt();
    shareOrganID = map.value(QStringLiteral("shareOrganID")).toInt();
    shareOrganName = map.value(QStringLiteral("shareOrganName")).toString();
    province = map.value(QStringLiteral("province")).toInt();
    city = map.value(QStringLiteral("city")).toInt();
    memberID = map.value(QStringLiteral("memberID")).toInt();
    RecordConvert::appendFrom(users, map.value(QStringLiteral("users")));
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    isCertified = map.value(QStringLiteral("isCertified")).toInt();
    salesManName = map.value(QStringLiteral("salesManName")).toString();
    salesUserId = map.value(QStringLiteral("salesUserId")).toInt();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
}
