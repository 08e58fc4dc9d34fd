/*
 * Converts a number and a nested user record, which becomes a map inside the map.
 */
#include "business/api/GroupChatUserBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupChatUserBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("isOfficeWork"), isOfficeWork);
    map.insert(QStringLiteral("user"), user.toMap());
    return map;
}

void GroupChatUserBody::loadMap(const QVariantMap &map)
{
    isOfficeWork = map.value(QStringLiteral("isOfficeWork")).toInt();
    // Without a user key this passes an empty map, and user.loadMap still runs.
    user.loadMap(map.value(QStringLiteral("user")).toMap());
}
