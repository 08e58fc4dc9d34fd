/*
 * Converts GroupMemberBody to and from a QVariantMap. Unlike FriendsMember, "organs" is both the
 * read and the write key.
 */
#include "business/api/records/GroupMemberBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupMemberBody> kGroupMemberBodyKeys = {
    {QStringLiteral("organs"), &GroupMemberBody::organs},
    {QStringLiteral("labels"), &GroupMemberBody::labels},
};
} // namespace

QVariantMap GroupMemberBody::toMap() const
{
    return kGroupMemberBodyKeys.toMap(*this);
}

void GroupMemberBody::loadMap(const QVariantMap &map)
{
    kGroupMemberBodyKeys.load(map, *this);
}
