/*
 * Converts one room message to and from a map by its key table.
 */
#include "business/api/records/RoomMsg.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Keys match exactly, including case, so "sengderJid" has to stay as the other side spells it;
// under another spelling the lookup misses and the member becomes empty.
const RecordKeys<RoomMsg> kRoomMsgKeys = {
    {QStringLiteral("rownum"), &RoomMsg::rownum},
    {QStringLiteral("roomName"), &RoomMsg::roomName},
    {QStringLiteral("ts"), &RoomMsg::ts},
    {QStringLiteral("timestamp"), &RoomMsg::timestamp},
    {QStringLiteral("sengderJid"), &RoomMsg::sengderJid},
    {QStringLiteral("senderNickName"), &RoomMsg::senderNickName},
    {QStringLiteral("body"), &RoomMsg::body},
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
