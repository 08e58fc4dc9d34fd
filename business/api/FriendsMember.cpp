/*
 * Converts the organs list through RecordConvert, without a key table.
 */
#include "business/api/FriendsMember.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendsMember::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organs"), RecordConvert::toVariantList(organs));
    return map;
}

void FriendsMember::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organs, map.value(QStringLiteral("friends")));
}
