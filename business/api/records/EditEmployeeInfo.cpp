/*
 * Builds the map for an employee edit request and can load the same record back. One key table
 * drives both methods.
 */
#include "business/api/records/EditEmployeeInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Only passWord is flagged OmitUnset. The other rows are written whatever they hold, so an
// untouched status goes out as 0 and an untouched remarks as empty text. Fill in the current
// values before changing a single field, or the defaults are sent with it.
const RecordKeys<EditEmployeeInfo> kEditEmployeeInfoKeys = {
    {QStringLiteral("employeeID"), &EditEmployeeInfo::employeeID},
    {QStringLiteral("bindPhone"), &EditEmployeeInfo::bindPhone},
    {QStringLiteral("department"), &EditEmployeeInfo::department},
    {QStringLiteral("position"), &EditEmployeeInfo::position},
    {QStringLiteral("employeeCode"), &EditEmployeeInfo::employeeCode},
    {QStringLiteral("onlySeeEmployee"), &EditEmployeeInfo::onlySeeEmployee},
    {QStringLiteral("isHide"), &EditEmployeeInfo::isHide},
    {QStringLiteral("isUpay"), &EditEmployeeInfo::isUpay},
    {QStringLiteral("status"), &EditEmployeeInfo::status},
    {QStringLiteral("workStatus"), &EditEmployeeInfo::workStatus},
    {QStringLiteral("telephone"), &EditEmployeeInfo::telephone},
    {QStringLiteral("remarks"), &EditEmployeeInfo::remarks},
    {QStringLiteral("nickName"), &EditEmployeeInfo::nickName},
    {QStringLiteral("staffName"), &EditEmployeeInfo::staffName},
    {QStringLiteral("userName"), &EditEmployeeInfo::userName},
    {QStringLiteral("passWord"), &EditEmployeeInfo::passWord, RecordKey::OmitUnset},
};
} // namespace

QVariantMap EditEmployeeInfo::toMap() const
{
    return kEditEmployeeInfoKeys.toMap(*this);
}

void EditEmployeeInfo::loadMap(const QVariantMap &map)
{
    kEditEmployeeInfoKeys.load(map, *this);
}
