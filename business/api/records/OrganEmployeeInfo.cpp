/*
 * Converts one employee of an organisation to and from a QVariantMap. The table names each data
 * member once, and toMap() and loadMap() both rely on it, so the two stay in step when a row
 * changes. The record appears singly in LoginRespBody and as a list element in OrganDetails.
 */
#include "business/api/records/OrganEmployeeInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The strings userName, nickName and staffName sit close together, as do the ints id, organID and
// userID. Members of one type can be swapped without a compile error, so compare the text with the
// pointer when editing. The key buID maps to a string, although organID and userID are ints.
const RecordKeys<OrganEmployeeInfo> kOrganEmployeeInfoKeys = {
    {QStringLiteral("bindPhone"), &OrganEmployeeInfo::bindPhone},
    {QStringLiteral("relation"), &OrganEmployeeInfo::relation},
    {QStringLiteral("positionName"), &OrganEmployeeInfo::positionName},
    {QStringLiteral("userName"), &OrganEmployeeInfo::userName},
    {QStringLiteral("nickName"), &OrganEmployeeInfo::nickName},
    {QStringLiteral("staffName"), &OrganEmployeeInfo::staffName},
    {QStringLiteral("avatar"), &OrganEmployeeInfo::avatar},
    {QStringLiteral("buID"), &OrganEmployeeInfo::buID},
    {QStringLiteral("workStatus"), &OrganEmployeeInfo::workStatus},
    {QStringLiteral("id"), &OrganEmployeeInfo::id},
    {QStringLiteral("organID"), &OrganEmployeeInfo::organID},
    {QStringLiteral("userID"), &OrganEmployeeInfo::userID},
    {QStringLiteral("department"), &OrganEmployeeInfo::department},
    {QStringLiteral("position"), &OrganEmployeeInfo::position},
    {QStringLiteral("employeeCode"), &OrganEmployeeInfo::employeeCode},
    {QStringLiteral("onlySeeEmployee"), &OrganEmployeeInfo::onlySeeEmployee},
    {QStringLiteral("isHide"), &OrganEmployeeInfo::isHide},
    {QStringLiteral("isDelete"), &OrganEmployeeInfo::isDelete},
    {QStringLiteral("createUID"), &OrganEmployeeInfo::createUID},
    {QStringLiteral("createTime"), &OrganEmployeeInfo::createTime},
    {QStringLiteral("updateUID"), &OrganEmployeeInfo::updateUID},
    {QStringLiteral("updateTime"), &OrganEmployeeInfo::updateTime},
    {QStringLiteral("isMain"), &OrganEmployeeInfo::isMain},
    {QStringLiteral("telephone"), &OrganEmployeeInfo::telephone},
    {QStringLiteral("remarks"), &OrganEmployeeInfo::remarks},
    {QStringLiteral("isUpay"), &OrganEmployeeInfo::isUpay},
    {QStringLiteral("isGoods"), &OrganEmployeeInfo::isGoods},
    {QStringLiteral("status"), &OrganEmployeeInfo::status},
    {QStringLiteral("bindStatus"), &OrganEmployeeInfo::bindStatus},
    {QStringLiteral("supervisor"), &OrganEmployeeInfo::supervisor},
};
} // namespace

// The result is a map returned by value, so later changes to the record's own members do not alter
// its plain entries.
QVariantMap OrganEmployeeInfo::toMap() const
{
    return kOrganEmployeeInfoKeys.toMap(*this);
}

// The table is const and shared between instances, while the loaded values land in this object.
void OrganEmployeeInfo::loadMap(const QVariantMap &map)
{
    kOrganEmployeeInfoKeys.load(map, *this);
}
