#include "business/api/FriendsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("developedCount"), developedCount);
    map.insert(QStringLiteral("friendsShareCount"), friendsShareCount);
    map.insert(QStringLiteral("friends"), RecordConvert::toVariantList(friends));
    return map;
}

void FriendsBody::loadMap(const QVariantMap &map)
{
    developedCount = map.value(QStringLiteral("developedCount")).toInt();
    friendsShareCount = map.value(QStringLiteral("friendsShareCount")).toInt();
    RecordConvert::appendFrom(friends, map.value(QStringLiteral("friends")));
}
