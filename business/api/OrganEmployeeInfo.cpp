/*
 * Converts one employee record of an organ to and from a QVariantMap. Both directions use the
 * table below, so a member added to the header stays out of the map until it gets a row here.
 */
#include "business/api/OrganEmployeeInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Three groups are easy to mix up. id, userID, buID and organID are different identifiers;
// userName, nickName and staffName are different names; status, workStatus and bindStatus are
// different states. The compiler checks that the member exists but not that the string beside it
// fits, so a mismatched row only shows at run time as a value in the wrong field.
const RecordKeys<OrganEmployeeInfo> kOrganEmployeeInfoKeys = {
    {"bindPhone", &OrganEmployeeInfo::bindPhone},
    {"relation", &OrganEmployeeInfo::relation},
    {"positionName", &OrganEmployeeInfo::positionName},
    {"userName", &OrganEmployeeInfo::userName},
    {"nickName", &OrganEmployeeInfo::nickName},
    {"staffName", &OrganEmployeeInfo::staffName},
    {"avatar", &OrganEmployeeInfo::avatar},
    {"buID", &OrganEmployeeInfo::buID},
    {"workStatus", &OrganEmployeeInfo::workStatus},
    {"id", &OrganEmployeeInfo::id},
    {"organID", &OrganEmployeeInfo::organID},
    {"userID", &OrganEmployeeInfo::userID},
    {"department", &OrganEmployeeInfo::department},
    {"position", &OrganEmployeeInfo::position},
    {"employeeCode", &OrganEmployeeInfo::employeeCode},
    {"onlySeeEmployee", &OrganEmployeeInfo::onlySeeEmployee},
    {"isHide", &OrganEmployeeInfo::isHide},
    {"isDelete", &OrganEmployeeInfo::isDelete},
    {"createUID", &OrganEmployeeInfo::createUID},
    {"createTime", &OrganEmployeeInfo::createTime},
    {"updateUID", &OrganEmployeeInfo::updateUID},
    {"updateTime", &OrganEmployeeInfo::updateTime},
    {"isMain", &OrganEmployeeInfo::isMain},
    {"telephone", &OrganEmployeeInfo::telephone},
    {"remarks", &OrganEmployeeInfo::remarks},
    {"isUpay", &OrganEmployeeInfo::isUpay},
    {"isGoods", &OrganEmployeeInfo::isGoods},
    {"status", &OrganEmployeeInfo::status},
    {"bindStatus", &OrganEmployeeInfo::bindStatus},
    {"supervisor", &OrganEmployeeInfo::supervisor},
};
} // namespace

QVariantMap OrganEmployeeInfo::toMap() const
{
    return kOrganEmployeeInfoKeys.toMap(*this);
}

void OrganEmployeeInfo::loadMap(const QVariantMap &map)
{
    kOrganEmployeeInfoKeys.load(map, *this);
}
