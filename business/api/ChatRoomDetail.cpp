/*
 * Converts the record through a shared key table in which dutyMap alone carries the ReadOnly flag;
 * info and list use the default handling.
 */
#include "business/api/ChatRoomDetail.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<ChatRoomDetail> kChatRoomDetailKeys = {
    {"info", &ChatRoomDetail::info},
    {"list", &ChatRoomDetail::list},
    {"dutyMap", &ChatRoomDetail::dutyMap, RecordKey::ReadOnly},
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
