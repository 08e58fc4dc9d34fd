/*
 * Converts a group member to and from a QVariantMap. Both directions use one key table, so the
 * keys written are the keys read back.
 */
#include "business/api/BusiGroupMembers.h"

#include "business/api/RecordKeys_p.h"

namespace {
// AStatus, FStatus, FTime and FDay begin with a capital, and the case must be kept for lookups to
// match. grpMemberCategorys is handled by the table like the plain fields, with no separate step
// in toMap or loadMap.
const RecordKeys<BusiGroupMembers> kBusiGroupMembersKeys = {
    {"organName", &BusiGroupMembers::organName},
    {"defendName", &BusiGroupMembers::defendName},
    {"grpMemberCategorys", &BusiGroupMembers::grpMemberCategorys},
    {"id", &BusiGroupMembers::id},
    {"grpId", &BusiGroupMembers::grpId},
    {"organId", &BusiGroupMembers::organId},
    {"defendCnt", &BusiGroupMembers::defendCnt},
    {"AStatus", &BusiGroupMembers::AStatus},
    {"sale", &BusiGroupMembers::sale},
    {"buy", &BusiGroupMembers::buy},
    {"FStatus", &BusiGroupMembers::FStatus},
    {"FTime", &BusiGroupMembers::FTime},
    {"FDay", &BusiGroupMembers::FDay},
    {"inviteOrgId", &BusiGroupMembers::inviteOrgId},
    {"inviteEmpId", &BusiGroupMembers::inviteEmpId},
    {"inviteUserId", &BusiGroupMembers::inviteUserId},
    {"deposit", &BusiGroupMembers::deposit},
    {"createTime", &BusiGroupMembers::createTime},
    {"cateUpdateTime", &BusiGroupMembers::cateUpdateTime},
    {"agreement", &BusiGroupMembers::agreement},
};
} // namespace

QVariantMap BusiGroupMembers::toMap() const
{
    return kBusiGroupMembersKeys.toMap(*this);
}

void BusiGroupMembers::loadMap(const QVariantMap &map)
{
    kBusiGroupMembersKeys.load(map, *this);
}
