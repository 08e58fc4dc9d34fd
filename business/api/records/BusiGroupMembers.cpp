/*
 * Converts one group member, including the nested list of categories, to and from a QVariantMap.
 * toMap() and loadMap() contain no logic of their own: both pass the object to one table of keys
 * and member pointers. Changing a key there therefore changes what is written and what is read at
 * once.
 */
#include "business/api/records/BusiGroupMembers.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// AStatus, FStatus, FTime and FDay keep their leading capital in the map, and since keys are
// case-sensitive, fStatus would be a different entry.
const RecordKeys<BusiGroupMembers> kBusiGroupMembersKeys = {
    {QStringLiteral("organName"), &BusiGroupMembers::organName},
    {QStringLiteral("defendName"), &BusiGroupMembers::defendName},
    {QStringLiteral("grpMemberCategorys"), &BusiGroupMembers::grpMemberCategorys},
    {QStringLiteral("id"), &BusiGroupMembers::id},
    {QStringLiteral("grpId"), &BusiGroupMembers::grpId},
    {QStringLiteral("organId"), &BusiGroupMembers::organId},
    {QStringLiteral("defendCnt"), &BusiGroupMembers::defendCnt},
    {QStringLiteral("AStatus"), &BusiGroupMembers::AStatus},
    {QStringLiteral("sale"), &BusiGroupMembers::sale},
    {QStringLiteral("buy"), &BusiGroupMembers::buy},
    {QStringLiteral("FStatus"), &BusiGroupMembers::FStatus},
    {QStringLiteral("FTime"), &BusiGroupMembers::FTime},
    {QStringLiteral("FDay"), &BusiGroupMembers::FDay},
    {QStringLiteral("inviteOrgId"), &BusiGroupMembers::inviteOrgId},
    {QStringLiteral("inviteEmpId"), &BusiGroupMembers::inviteEmpId},
    {QStringLiteral("inviteUserId"), &BusiGroupMembers::inviteUserId},
    {QStringLiteral("deposit"), &BusiGroupMembers::deposit},
    {QStringLiteral("createTime"), &BusiGroupMembers::createTime},
    {QStringLiteral("cateUpdateTime"), &BusiGroupMembers::cateUpdateTime},
    {QStringLiteral("agreement"), &BusiGroupMembers::agreement},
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
