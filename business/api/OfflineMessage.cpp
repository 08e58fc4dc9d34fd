/*
 * Copies four plain fields between the record and a QVariantMap, without a key table.
 */
#include "business/api/OfflineMessage.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OfflineMessage::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("body"), body);
    map.insert(QStringLiteral("count"), count);
    map.insert(QStringLiteral("roomName"), roomName);
    // The cast fixes the stored type as a 64-bit integer, matching toLongLong on the way back;
    // 3000000000 would not fit an int.
    map.insert(QStringLiteral("timestamp"), QVariant(qlonglong(timestamp)));
    return map;
}

void OfflineMessage::loadMap(const QVariantMap &map)
{
    // All four fields are overwritten: an absent key gives an empty string or 0, not the previous
    // value.
    body = map.value(QStringLiteral("body")).toString();
    count = map.value(QStringLiteral("count")).toInt();
    roomName = map.value(QStringLiteral("roomName")).toString();
    timestamp = map.value(QStringLiteral("timestamp")).toLongLong();
}
