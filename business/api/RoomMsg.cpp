#include "business/api/RoomMsg.h"

#include "business/api/RecordConvert_p.h"

QVariantMap RoomMsg::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("rownum"), rownum);
    map.insert(QStringLiteral("roomName"), roomName);
    map.insert(QStringLiteral("ts"), ts);
    map.insert(QStringLiteral("timestamp"), QVariant(qlonglong(timestamp)));
    map.insert(QStringLiteral("sengderJid"), sengderJid);
    map.insert(QStringLiteral("senderNickName"), senderNickName);
    map.insert(QStringLiteral("body"), body);
    return map;
}

void RoomMsg::loadMap(const QVariantMap &map)
{
    rownum = map.value(QStringLiteral("rownum")).toString();
    roomName = map.value(QStringLiteral("roomName")).toString();
    ts = map.value(QStringLiteral("ts")).toString();
    timestamp = map.value(QStringLiteral("timestamp")).toLongLong();
    sengderJid = map.value(QStringLiteral("sengderJid")).toString();
    senderNickName = map.value(QStringLiteral("senderNickName")).toString();
    body = map.value(QStringLiteral("body")).toString();
}
