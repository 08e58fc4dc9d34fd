/*
 * Converts an InviteInfo to and from a QVariantMap; both directions use the same three-row table,
 * so a key changed there changes for reading and writing alike.
 */
#include "business/api/records/InviteInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<InviteInfo> kInviteInfoKeys = {
    {QStringLiteral("inviteCode"), &InviteInfo::inviteCode},
    {QStringLiteral("inviteType"), &InviteInfo::inviteType},
    {QStringLiteral("indId"), &InviteInfo::indId},
};
} // namespace

QVariantMap InviteInfo::toMap() const
{
    return kInviteInfoKeys.toMap(*this);
}

void InviteInfo::loadMap(const QVariantMap &map)
{
    kInviteInfoKeys.load(map, *this);
}
