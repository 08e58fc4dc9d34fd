/*
 * Converts a ServiceStaffInfo to and from a QVariantMap through one key table.
 */
#include "business/api/ServiceStaffInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// "id", "employeeId" and "userId" are three independent rows; loading one never fills in another,
// so a map has to supply each value under its own key.
const RecordKeys<ServiceStaffInfo> kServiceStaffInfoKeys = {
    {"staffName", &ServiceStaffInfo::staffName},
    {"nickName", &ServiceStaffInfo::nickName},
    {"id", &ServiceStaffInfo::id},
    {"organId", &ServiceStaffInfo::organId},
    {"employeeId", &ServiceStaffInfo::employeeId},
    {"userId", &ServiceStaffInfo::userId},
    {"jid", &ServiceStaffInfo::jid},
    {"createTime", &ServiceStaffInfo::createTime},
};
} // namespace

QVariantMap ServiceStaffInfo::toMap() const
{
    return kServiceStaffInfoKeys.toMap(*this);
}

void ServiceStaffInfo::loadMap(const QVariantMap &map)
{
    kServiceStaffInfoKeys.load(map, *this);
}
