/*
 * Converts GroupServiceStaffInfo to and from a QVariantMap through one table that both methods
 * use.
 */
#include "business/api/records/GroupServiceStaffInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// These keys end in "Id", such as "organId", while FriendsLabel uses "organID"; map keys are
// case-sensitive, so the forms must not be unified. Several ids are plain ints, and a row pointing
// at the wrong one would still compile.
const RecordKeys<GroupServiceStaffInfo> kGroupServiceStaffInfoKeys = {
    {QStringLiteral("staffName"), &GroupServiceStaffInfo::staffName},
    {QStringLiteral("nickName"), &GroupServiceStaffInfo::nickName},
    {QStringLiteral("id"), &GroupServiceStaffInfo::id},
    {QStringLiteral("grpId"), &GroupServiceStaffInfo::grpId},
    {QStringLiteral("isParty"), &GroupServiceStaffInfo::isParty},
    {QStringLiteral("organId"), &GroupServiceStaffInfo::organId},
    {QStringLiteral("employeeId"), &GroupServiceStaffInfo::employeeId},
    {QStringLiteral("userId"), &GroupServiceStaffInfo::userId},
    {QStringLiteral("jid"), &GroupServiceStaffInfo::jid},
    {QStringLiteral("createTime"), &GroupServiceStaffInfo::createTime},
};
} // namespace

QVariantMap GroupServiceStaffInfo::toMap() const
{
    return kGroupServiceStaffInfoKeys.toMap(*this);
}

void GroupServiceStaffInfo::loadMap(const QVariantMap &map)
{
    kGroupServiceStaffInfoKeys.load(map, *this);
}
