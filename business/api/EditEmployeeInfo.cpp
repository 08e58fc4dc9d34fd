/*
 * Converts the record to and from a QVariantMap through one key table used by both methods.
 */
#include "business/api/EditEmployeeInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Only passWord is marked OmitUnset; the remaining rows use the default handling, so a new row
// without a flag joins that larger group.
const RecordKeys<EditEmployeeInfo> kEditEmployeeInfoKeys = {
    {"employeeID", &EditEmployeeInfo::employeeID},
    {"bindPhone", &EditEmployeeInfo::bindPhone},
    {"department", &EditEmployeeInfo::department},
    {"position", &EditEmployeeInfo::position},
    {"employeeCode", &EditEmployeeInfo::employeeCode},
    {"onlySeeEmployee", &EditEmployeeInfo::onlySeeEmployee},
    {"isHide", &EditEmployeeInfo::isHide},
    {"isUpay", &EditEmployeeInfo::isUpay},
    {"status", &EditEmployeeInfo::status},
    {"workStatus", &EditEmployeeInfo::workStatus},
    {"telephone", &EditEmployeeInfo::telephone},
    {"remarks", &EditEmployeeInfo::remarks},
    {"nickName", &EditEmployeeInfo::nickName},
    {"staffName", &EditEmployeeInfo::staffName},
    {"userName", &EditEmployeeInfo::userName},
    {"passWord", &EditEmployeeInfo::passWord, RecordKey::OmitUnset},
};
} // namespace

// Takes passWord through the same table call as the other fields, so its flag is the only thing
// that sets it apart.
QVariantMap EditEmployeeInfo::toMap() const
{
    return kEditEmployeeInfoKeys.toMap(*this);
}

void EditEmployeeInfo::loadMap(const QVariantMap &map)
{
    kEditEmployeeInfoKeys.load(map, *this);
}
