/*
 * Converts a chat room with its members to and from a QVariantMap, both ways through one key
 * table.
 */
#include "business/api/records/ChatRoomDetail.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The ReadOnly flag makes a round trip lossy: dutyMap is missing from toMap().
const RecordKeys<ChatRoomDetail> kChatRoomDetailKeys = {
    {QStringLiteral("info"), &ChatRoomDetail::info},
    {QStringLiteral("list"), &ChatRoomDetail::list},
    {QStringLiteral("dutyMap"), &ChatRoomDetail::dutyMap, RecordKey::ReadOnly},
};
} // namespace

QVariantMap ChatRoomDetail::toMap() const
{
    return kChatRoomDetailKeys.toMap(*this);
}

void ChatRoomDetail::loadMap(const QVariantMap &map)
{
    kChatRoomDetailKeys.load(map, *this);
}
