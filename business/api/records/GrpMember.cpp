/*
 * Converts a GrpMember to and from a QVariantMap through one constant table that pairs each map
 * key with a pointer to a member. toMap() and loadMap() both hand the work to that table, so the
 * two directions share the same key names. The record itself is the only data that changes.
 */
#include "business/api/records/GrpMember.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Adding a field takes two steps, the member in the header and a row here; a member without a row
// still compiles but is left out of both directions. The key strings do not follow the C++ names,
// so renaming a member leaves the map format as it was. QVariantMap keys are case-sensitive, so
// AStatus and FTime must keep their capitals.
const RecordKeys<GrpMember> kGrpMemberKeys = {
    {QStringLiteral("id"), &GrpMember::id},
    {QStringLiteral("grpId"), &GrpMember::grpId},
    {QStringLiteral("organId"), &GrpMember::organId},
    {QStringLiteral("defendCnt"), &GrpMember::defendCnt},
    {QStringLiteral("AStatus"), &GrpMember::AStatus},
    {QStringLiteral("sale"), &GrpMember::sale},
    {QStringLiteral("buy"), &GrpMember::buy},
    {QStringLiteral("FStatus"), &GrpMember::FStatus},
    {QStringLiteral("FTime"), &GrpMember::FTime},
    {QStringLiteral("FDay"), &GrpMember::FDay},
    {QStringLiteral("inviteOrgId"), &GrpMember::inviteOrgId},
    {QStringLiteral("inviteEmpId"), &GrpMember::inviteEmpId},
    {QStringLiteral("inviteUserId"), &GrpMember::inviteUserId},
    {QStringLiteral("inviteId"), &GrpMember::inviteId},
    {QStringLiteral("deposit"), &GrpMember::deposit},
    {QStringLiteral("createTime"), &GrpMember::createTime},
    {QStringLiteral("cateUpdateTime"), &GrpMember::cateUpdateTime},
    {QStringLiteral("agreement"), &GrpMember::agreement},
    {QStringLiteral("joinTime"), &GrpMember::joinTime},
    {QStringLiteral("tradeAmt"), &GrpMember::tradeAmt},
    {QStringLiteral("disputeRate"), &GrpMember::disputeRate},
    {QStringLiteral("dealRate"), &GrpMember::dealRate},
    {QStringLiteral("buyerTradeAmt"), &GrpMember::buyerTradeAmt},
    {QStringLiteral("buyerDisputeRate"), &GrpMember::buyerDisputeRate},
    {QStringLiteral("buyerDealRate"), &GrpMember::buyerDealRate},
    {QStringLiteral("score"), &GrpMember::score},
    {QStringLiteral("mainCamp"), &GrpMember::mainCamp},
    {QStringLiteral("orderSetting"), &GrpMember::orderSetting},
    {QStringLiteral("memberLevel"), &GrpMember::memberLevel},
    {QStringLiteral("monthPurAmount"), &GrpMember::monthPurAmount},
    {QStringLiteral("developerCnt"), &GrpMember::developerCnt},
};
} // namespace

QVariantMap GrpMember::toMap() const
{
    return kGrpMemberKeys.toMap(*this);
}

void GrpMember::loadMap(const QVariantMap &map)
{
    // The record is passed as the target, so the values land in this object and no new one is
    // made.
    kGrpMemberKeys.load(map, *this);
}
