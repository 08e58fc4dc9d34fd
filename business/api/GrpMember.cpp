/*
 * Converts GrpMember to and from a map; both directions are single calls into one table, so a
 * change to a row affects reading and writing together.
 */
#include "business/api/GrpMember.h"

#include "business/api/RecordKeys_p.h"

namespace {
// AStatus, FStatus, FTime and FDay begin with a capital, unlike the other keys, and lookups are
// case-sensitive, so keep them as they are. The keys tradeAmt, disputeRate and dealRate have
// buyer-prefixed counterparts with members of their own, so neither set overwrites the other.
const RecordKeys<GrpMember> kGrpMemberKeys = {
    {"id", &GrpMember::id},
    {"grpId", &GrpMember::grpId},
    {"organId", &GrpMember::organId},
    {"defendCnt", &GrpMember::defendCnt},
    {"AStatus", &GrpMember::AStatus},
    {"sale", &GrpMember::sale},
    {"buy", &GrpMember::buy},
    {"FStatus", &GrpMember::FStatus},
    {"FTime", &GrpMember::FTime},
    {"FDay", &GrpMember::FDay},
    {"inviteOrgId", &GrpMember::inviteOrgId},
    {"inviteEmpId", &GrpMember::inviteEmpId},
    {"inviteUserId", &GrpMember::inviteUserId},
    {"inviteId", &GrpMember::inviteId},
    {"deposit", &GrpMember::deposit},
    {"createTime", &GrpMember::createTime},
    {"cateUpdateTime", &GrpMember::cateUpdateTime},
    {"agreement", &GrpMember::agreement},
    {"joinTime", &GrpMember::joinTime},
    {"tradeAmt", &GrpMember::tradeAmt},
    {"disputeRate", &GrpMember::disputeRate},
    {"dealRate", &GrpMember::dealRate},
    {"buyerTradeAmt", &GrpMember::buyerTradeAmt},
    {"buyerDisputeRate", &GrpMember::buyerDisputeRate},
    {"buyerDealRate", &GrpMember::buyerDealRate},
    {"score", &GrpMember::score},
    {"mainCamp", &GrpMember::mainCamp},
    {"orderSetting", &GrpMember::orderSetting},
    {"memberLevel", &GrpMember::memberLevel},
    {"monthPurAmount", &GrpMember::monthPurAmount},
    {"developerCnt", &GrpMember::developerCnt},
};
} // namespace

QVariantMap GrpMember::toMap() const
{
    return kGrpMemberKeys.toMap(*this);
}

void GrpMember::loadMap(const QVariantMap &map)
{
    kGrpMemberKeys.load(map, *this);
}
