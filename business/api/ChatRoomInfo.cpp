/*
 * Builds a QVariantMap from the record, or fills the record from one, using the same table both
 * ways.
 */
#include "business/api/ChatRoomInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The info key here belongs to this record's own map; ChatRoomDetail has a separate entry of the
// same name.
const RecordKeys<ChatRoomInfo> kChatRoomInfoKeys = {
    {"grpAbbr", &ChatRoomInfo::grpAbbr},
    {"self", &ChatRoomInfo::self},
    {"roomId", &ChatRoomInfo::roomId},
    {"type", &ChatRoomInfo::type},
    {"domains", &ChatRoomInfo::domains},
    {"title", &ChatRoomInfo::title},
    {"info", &ChatRoomInfo::info},
    {"createBuId", &ChatRoomInfo::createBuId},
    {"createTime", &ChatRoomInfo::createTime},
    {"isClose", &ChatRoomInfo::isClose},
    {"grpId", &ChatRoomInfo::grpId},
};
} // namespace

QVariantMap ChatRoomInfo::toMap() const
{
    return kChatRoomInfoKeys.toMap(*this);
}

void ChatRoomInfo::loadMap(const QVariantMap &map)
{
    kChatRoomInfoKeys.load(map, *this);
}
