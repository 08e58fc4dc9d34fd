/*
 * Maps a chat room record to and from a QVariantMap through a single table of key names and member
 * pointers.
 */
#include "business/api/records/ChatRoomInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Both directions walk this table, so a new struct field travels only once it has a row here.
// Renaming a member leaves the map format alone, changing the quoted text does not.
const RecordKeys<ChatRoomInfo> kChatRoomInfoKeys = {
    {QStringLiteral("grpAbbr"), &ChatRoomInfo::grpAbbr},
    {QStringLiteral("self"), &ChatRoomInfo::self},
    {QStringLiteral("roomId"), &ChatRoomInfo::roomId},
    {QStringLiteral("type"), &ChatRoomInfo::type},
    {QStringLiteral("domains"), &ChatRoomInfo::domains},
    {QStringLiteral("title"), &ChatRoomInfo::title},
    {QStringLiteral("info"), &ChatRoomInfo::info},
    {QStringLiteral("createBuId"), &ChatRoomInfo::createBuId},
    {QStringLiteral("createTime"), &ChatRoomInfo::createTime},
    {QStringLiteral("isClose"), &ChatRoomInfo::isClose},
    {QStringLiteral("grpId"), &ChatRoomInfo::grpId},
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
