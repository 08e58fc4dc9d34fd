/*
 * Converts InviteInfo to and from a map by hand, one key per field.
 */
#include "business/api/InviteInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap InviteInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("inviteCode"), inviteCode);
    map.insert(QStringLiteral("inviteType"), inviteType);
    map.insert(QStringLiteral("indId"), indId);
    return map;
}

void InviteInfo::loadMap(const QVariantMap &map)
{
    inviteCode = map.value(QStringLiteral("inviteCode")).toString();
    // Text "3" loads as 3, while "abc" or a missing key gives 0.
    inviteType = map.value(QStringLiteral("inviteType")).toInt();
    indId = map.value(QStringLiteral("indId")).toInt();
}
