/*
 * Carries the friends list under one map key; FriendsBody uses the same key beside two counts.
 */
#include "business/api/FFriendsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FFriendsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("friends"), RecordConvert::toVariantList(friends));
    return map;
}

void FFriendsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(friends, map.value(QStringLiteral("friends")));
}
