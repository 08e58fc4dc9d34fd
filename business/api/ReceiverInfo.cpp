#include "business/api/ReceiverInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ReceiverInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("recvOID"), recvOID);
    map.insert(QStringLiteral("recvOrg"), recvOrg);
    map.insert(QStringLiteral("recvUID"), recvUID);
    map.insert(QStringLiteral("recvName"), recvName);
    map.insert(QStringLiteral("recvRoomID"), recvRoomID);
    map.insert(QStringLiteral("sendRoomID"), sendRoomID);
    map.insert(QStringLiteral("quoUnionID"), quoUnionID);
    return map;
}

void ReceiverInfo::loadMap(const QVariantMap &map)
{
    recvOID = map.value(QStringLiteral("recvOID")).toInt();
    recvOrg = map.value(QStringLiteral("recvOrg")).toString();
    recvUID = map.value(QStringLiteral("recvUID")).toInt();
    recvName = map.value(QStringLiteral("recvName")).toString();
    recvRoomID = map.value(QStringLiteral("roomID")).toString();
    sendRoomID = map.value(QStringLiteral("sendRoomID")).toString();
    quoUnionID = map.value(QStringLiteral("quoUnionID")).toInt();
}
