/*
 * Converts the flat organ record held by OfflineOrganBody to and from a QVariantMap. The table
 * below pairs key strings with members, and both methods run through it, so adding a field means
 * adding the member in the header and one row here.
 */
#include "business/api/OfflineOrganInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Watch the close names: id, organId, grpId and createOrganID are separate keys, and the suffix is
// Id in some and ID in others, which matters because map lookups are case sensitive. status,
// astatus and astatusTime are also distinct. province, city and district have rows of their own
// beside provinceName, cityName and districtName, and nothing here derives one set from the other.
const RecordKeys<OfflineOrganInfo> kOfflineOrganInfoKeys = {
    {"locationCityName", &OfflineOrganInfo::locationCityName},
    {"nickName", &OfflineOrganInfo::nickName},
    {"staffName", &OfflineOrganInfo::staffName},
    {"provinceName", &OfflineOrganInfo::provinceName},
    {"cityName", &OfflineOrganInfo::cityName},
    {"districtName", &OfflineOrganInfo::districtName},
    {"fullAddress", &OfflineOrganInfo::fullAddress},
    {"className", &OfflineOrganInfo::className},
    {"classRoleName", &OfflineOrganInfo::classRoleName},
    {"indName", &OfflineOrganInfo::indName},
    {"scope", &OfflineOrganInfo::scope},
    {"id", &OfflineOrganInfo::id},
    {"grpId", &OfflineOrganInfo::grpId},
    {"organName", &OfflineOrganInfo::organName},
    {"organAbbr", &OfflineOrganInfo::organAbbr},
    {"bossName", &OfflineOrganInfo::bossName},
    {"telephone", &OfflineOrganInfo::telephone},
    {"busineScope", &OfflineOrganInfo::busineScope},
    {"province", &OfflineOrganInfo::province},
    {"city", &OfflineOrganInfo::city},
    {"district", &OfflineOrganInfo::district},
    {"address", &OfflineOrganInfo::address},
    {"createOrganID", &OfflineOrganInfo::createOrganID},
    {"createUID", &OfflineOrganInfo::createUID},
    {"createTime", &OfflineOrganInfo::createTime},
    {"updateUID", &OfflineOrganInfo::updateUID},
    {"updateTime", &OfflineOrganInfo::updateTime},
    {"organTypes", &OfflineOrganInfo::organTypes},
    {"pinYin", &OfflineOrganInfo::pinYin},
    {"indId", &OfflineOrganInfo::indId},
    {"classifyRole", &OfflineOrganInfo::classifyRole},
    {"status", &OfflineOrganInfo::status},
    {"otherType", &OfflineOrganInfo::otherType},
    {"locationCityId", &OfflineOrganInfo::locationCityId},
    {"astatus", &OfflineOrganInfo::astatus},
    {"reason", &OfflineOrganInfo::reason},
    {"astatusTime", &OfflineOrganInfo::astatusTime},
    {"organId", &OfflineOrganInfo::organId},
};
} // namespace

QVariantMap OfflineOrganInfo::toMap() const
{
    return kOfflineOrganInfoKeys.toMap(*this);
}

void OfflineOrganInfo::loadMap(const QVariantMap &map)
{
    kOfflineOrganInfoKeys.load(map, *this);
}
