/*
 * Keeps the mobileInfo list as the only map entry, using RecordConvert for the conversion both
 * ways.
 */
#include "business/api/FriendListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("mobileInfo"), RecordConvert::toVariantList(mobileInfo));
    return map;
}

void FriendListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(mobileInfo, map.value(QStringLiteral("mobileInfo")));
}
