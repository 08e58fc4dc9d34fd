/*
 * Fills a list of room messages from a reply's "mucmsgs"; writing throws.
 */
#include "business/api/records/RoomMsgsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<RoomMsgsBody> kRoomMsgsBodyKeys = {
    {QStringLiteral("mucmsgs"), &RoomMsgsBody::mucmsgs},
};
} // namespace

QVariantMap RoomMsgsBody::toMap() const
{
    // No return statement is needed, since the called function is marked [[noreturn]].
    RecordConvert::throwNotImplemented();
}

void RoomMsgsBody::loadMap(const QVariantMap &map)
{
    kRoomMsgsBodyKeys.load(map, *this);
}
