/*
 * Converts a list of group members to and from a QVariantMap that holds it under the key
 * grpMembers, whichever direction is used.
 */
#include "business/api/records/BusiGroupMembersBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<BusiGroupMembersBody> kBusiGroupMembersBodyKeys = {
    {QStringLiteral("grpMembers"), &BusiGroupMembersBody::grpMembers},
};
} // namespace

QVariantMap BusiGroupMembersBody::toMap() const
{
    return kBusiGroupMembersBodyKeys.toMap(*this);
}

void BusiGroupMembersBody::loadMap(const QVariantMap &map)
{
    kBusiGroupMembersBodyKeys.load(map, *this);
}
