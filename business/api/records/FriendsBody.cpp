/*
 * Converts FriendsBody, two counters plus the friend list, to and from a QVariantMap. One table
 * serves both directions, so a renamed key changes reading and writing together.
 */
#include "business/api/records/FriendsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<FriendsBody> kFriendsBodyKeys = {
    {QStringLiteral("developedCount"), &FriendsBody::developedCount},
    {QStringLiteral("friendsShareCount"), &FriendsBody::friendsShareCount},
    {QStringLiteral("friends"), &FriendsBody::friends},
};
} // namespace

QVariantMap FriendsBody::toMap() const
{
    return kFriendsBodyKeys.toMap(*this);
}

void FriendsBody::loadMap(const QVariantMap &map)
{
    kFriendsBodyKeys.load(map, *this);
}
