/*
 * Converts FriendsMember with different keys for each direction.
 */
#include "business/api/records/FriendsMember.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Both rows point at the same member, so a map written by toMap() holds "organs" and loadMap()
// does not read the list back from it.
const RecordKeys<FriendsMember> kFriendsMemberKeys = {
    {QStringLiteral("friends"), &FriendsMember::organs, RecordKey::ReadOnly},
    {QStringLiteral("organs"), &FriendsMember::organs, RecordKey::WriteOnly},
};
} // namespace

QVariantMap FriendsMember::toMap() const
{
    return kFriendsMemberKeys.toMap(*this);
}

void FriendsMember::loadMap(const QVariantMap &map)
{
    kFriendsMemberKeys.load(map, *this);
}
