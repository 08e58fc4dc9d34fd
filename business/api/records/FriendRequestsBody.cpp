/*
 * Maps the request list to and from a QVariantMap; the key "friendApplys" must keep this exact
 * spelling, since it is matched as a string.
 */
#include "business/api/records/FriendRequestsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<FriendRequestsBody> kFriendRequestsBodyKeys = {
    {QStringLiteral("friendApplys"), &FriendRequestsBody::friendApplys},
};
} // namespace

QVariantMap FriendRequestsBody::toMap() const
{
    return kFriendRequestsBodyKeys.toMap(*this);
}

void FriendRequestsBody::loadMap(const QVariantMap &map)
{
    kFriendRequestsBodyKeys.load(map, *this);
}
