/*
 * Converts GroupServiceStaffInfo to and from a map, with both directions passing this record to
 * one table.
 */
#include "business/api/GroupServiceStaffInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// No row states a type; it comes from the member pointer, so changing a member's type can change
// how its value is converted.
const RecordKeys<GroupServiceStaffInfo> kGroupServiceStaffInfoKeys = {
    {"staffName", &GroupServiceStaffInfo::staffName},
    {"nickName", &GroupServiceStaffInfo::nickName},
    {"id", &GroupServiceStaffInfo::id},
    {"grpId", &GroupServiceStaffInfo::grpId},
    {"isParty", &GroupServiceStaffInfo::isParty},
    {"organId", &GroupServiceStaffInfo::organId},
    {"employeeId", &GroupServiceStaffInfo::employeeId},
    {"userId", &GroupServiceStaffInfo::userId},
    {"jid", &GroupServiceStaffInfo::jid},
    {"createTime", &GroupServiceStaffInfo::createTime},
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
