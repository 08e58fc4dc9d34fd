/*
 * Converts one service staff entry to and from a map by its key table.
 */
#include "business/api/records/ServiceStaffInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Without flags or a special conversion, each entry works in both directions and follows its
// member's declared type.
const RecordKeys<ServiceStaffInfo> kServiceStaffInfoKeys = {
    {QStringLiteral("staffName"), &ServiceStaffInfo::staffName},
    {QStringLiteral("nickName"), &ServiceStaffInfo::nickName},
    {QStringLiteral("id"), &ServiceStaffInfo::id},
    {QStringLiteral("organId"), &ServiceStaffInfo::organId},
    {QStringLiteral("employeeId"), &ServiceStaffInfo::employeeId},
    {QStringLiteral("userId"), &ServiceStaffInfo::userId},
    {QStringLiteral("jid"), &ServiceStaffInfo::jid},
    {QStringLiteral("createTime"), &ServiceStaffInfo::createTime},
};
} // namespace

QVariantMap ServiceStaffInfo::toMap() const
{
    return kServiceStaffInfoKeys.toMap(*this);
}

void ServiceStaffInfo::loadMap(const QVariantMap &map)
{
    // ServiceStaffListBody gets here through appendFrom(), which calls it on a newly appended
    // default record for each list element.
    kServiceStaffInfoKeys.load(map, *this);
}
