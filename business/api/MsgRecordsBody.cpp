/*
 * Converts a room id and its message list to and from a QVariantMap.
 */
#include "business/api/MsgRecordsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MsgRecordsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("roomId"), roomId);
    map.insert(QStringLiteral("msgList"), RecordConvert::toVariantList(msgList));
    return map;
}

void MsgRecordsBody::loadMap(const QVariantMap &map)
{
    // Without a roomId key the lookup yields an invalid QVariant, which resets the field to an
    // empty string.
    roomId = map.value(QStringLiteral("roomId")).toString();
    RecordConvert::appendFrom(msgList, map.value(QStringLiteral("msgList")));
}
