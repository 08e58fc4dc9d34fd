/*
 * Converts FriendListBody to and from a QVariantMap through one key table, so reading and writing
 * use the same "mobileInfo" key.
 */
#include "business/api/records/FriendListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<FriendListBody> kFriendListBodyKeys = {
    {QStringLiteral("mobileInfo"), &FriendListBody::mobileInfo},
};
} // namespace

QVariantMap FriendListBody::toMap() const
{
    return kFriendListBodyKeys.toMap(*this);
}

void FriendListBody::loadMap(const QVariantMap &map)
{
    kFriendListBodyKeys.load(map, *this);
}
