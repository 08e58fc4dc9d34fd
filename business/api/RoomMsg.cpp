/*
 * Converts a RoomMsg to and from a QVariantMap by way of one key table.
 */
#include "business/api/RoomMsg.h"

#include "business/api/RecordKeys_p.h"

namespace {
// "ts" and "timestamp" fill two separate members; neither is derived from the other here.
const RecordKeys<RoomMsg> kRoomMsgKeys = {
    {"rownum", &RoomMsg::rownum},
    {"roomName", &RoomMsg::roomName},
    {"ts", &RoomMsg::ts},
    {"timestamp", &RoomMsg::timestamp},
    {"sengderJid", &RoomMsg::sengderJid},
    {"senderNickName", &RoomMsg::senderNickName},
    {"body", &RoomMsg::body},
};
} // namespace

QVariantMap RoomMsg::toMap() const
{
    return kRoomMsgKeys.toMap(*this);
}

void RoomMsg::loadMap(const QVariantMap &map)
{
    kRoomMsgKeys.load(map, *this);
}
