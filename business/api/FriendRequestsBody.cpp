/*
 * Saves and loads friendApplys as a single map entry; the key's unusual spelling must stay
 * identical in both methods.
 */
#include "business/api/FriendRequestsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendRequestsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("friendApplys"), RecordConvert::toVariantList(friendApplys));
    return map;
}

void FriendRequestsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(friendApplys, map.value(QStringLiteral("friendApplys")));
}
