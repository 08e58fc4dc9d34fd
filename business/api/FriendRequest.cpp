#include "business/api/FriendRequest.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendRequest::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("objectID"), objectID);
    map.insert(QStringLiteral("objectName"), objectName);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("logoPath"), logoPath);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("mark"), mark);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("tradeRelation"), tradeRelation);
    map.insert(QStringLiteral("organTypes"), organTypes);
    map.insert(QStringLiteral("isCertified"), isCertified);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    return map;
}

void FriendRequest::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    objectID = map.value(QStringLiteral("objectID")).toInt();
    objectName = map.value(QStringLiteral("objectName")).toString();
    status = map.value(QStringLiteral("status")).toInt();
    logoPath = map.value(QStringLiteral("logoPath")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    mark = map.value(QStringLiteral("mark")).toString();
    type = map.value(QStringLiteral("type")).toString();
    tradeRelation = map.value(QStringLiteral("tradeRelation")).toInt();
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    isCertified = map.value(QStringLiteral("isCertified")).toInt();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
}
