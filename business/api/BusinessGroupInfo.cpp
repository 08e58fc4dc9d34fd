/*
 * Ties the record's fields to string keys in one table, which toMap applies to build a QVariantMap
 * and loadMap applies to fill the object in place. Neither method names a field, so a member left
 * out of the table takes no part in the conversion.
 */
#include "business/api/BusinessGroupInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Key string and member pointer are independent: renaming a C++ member leaves the map key as it
// was.
const RecordKeys<BusinessGroupInfo> kBusinessGroupInfoKeys = {
    {"organName", &BusinessGroupInfo::organName},
    {"resultType", &BusinessGroupInfo::resultType},
    {"applyType", &BusinessGroupInfo::applyType},
    {"defendNum", &BusinessGroupInfo::defendNum},
    {"isUnp", &BusinessGroupInfo::isUnp},
    {"send", &BusinessGroupInfo::send},
    {"isQpc", &BusinessGroupInfo::isQpc},
    {"isSp", &BusinessGroupInfo::isSp},
    {"id", &BusinessGroupInfo::id},
    {"organId", &BusinessGroupInfo::organId},
    {"pinYin", &BusinessGroupInfo::pinYin},
    {"logo", &BusinessGroupInfo::logo},
    {"grpCode", &BusinessGroupInfo::grpCode},
    {"grpName", &BusinessGroupInfo::grpName},
    {"grpAbbr", &BusinessGroupInfo::grpAbbr},
    {"telephone", &BusinessGroupInfo::telephone},
    {"type", &BusinessGroupInfo::type},
    {"status", &BusinessGroupInfo::status},
    {"isTest", &BusinessGroupInfo::isTest},
    {"createTime", &BusinessGroupInfo::createTime},
    {"updateTime", &BusinessGroupInfo::updateTime},
    {"introduction", &BusinessGroupInfo::introduction},
    {"indId", &BusinessGroupInfo::indId},
};
} // namespace

QVariantMap BusinessGroupInfo::toMap() const
{
    return kBusinessGroupInfoKeys.toMap(*this);
}

void BusinessGroupInfo::loadMap(const QVariantMap &map)
{
    kBusinessGroupInfoKeys.load(map, *this);
}
