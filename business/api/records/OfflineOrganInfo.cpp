/*
 * Converts a detailed organisation record to and from a QVariantMap. One table links every data
 * member to its key, and both toMap() and loadMap() use it, so a field written by one is known to
 * the other under the same name. The record is flat: its members are strings and integers, with no
 * nested records.
 */
#include "business/api/records/OfflineOrganInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Places appear twice, as a number and as a name: province beside provinceName, city beside
// cityName, district beside districtName. The rows are independent, so changing one of a pair does
// not update the other. Keys also mix their endings, with organId and grpId but createOrganID and
// createUID, and must be copied in their exact case.
const RecordKeys<OfflineOrganInfo> kOfflineOrganInfoKeys = {
    {QStringLiteral("locationCityName"), &OfflineOrganInfo::locationCityName},
    {QStringLiteral("nickName"), &OfflineOrganInfo::nickName},
    {QStringLiteral("staffName"), &OfflineOrganInfo::staffName},
    {QStringLiteral("provinceName"), &OfflineOrganInfo::provinceName},
    {QStringLiteral("cityName"), &OfflineOrganInfo::cityName},
    {QStringLiteral("districtName"), &OfflineOrganInfo::districtName},
    {QStringLiteral("fullAddress"), &OfflineOrganInfo::fullAddress},
    {QStringLiteral("className"), &OfflineOrganInfo::className},
    {QStringLiteral("classRoleName"), &OfflineOrganInfo::classRoleName},
    {QStringLiteral("indName"), &OfflineOrganInfo::indName},
    {QStringLiteral("scope"), &OfflineOrganInfo::scope},
    {QStringLiteral("id"), &OfflineOrganInfo::id},
    {QStringLiteral("grpId"), &OfflineOrganInfo::grpId},
    {QStringLiteral("organName"), &OfflineOrganInfo::organName},
    {QStringLiteral("organAbbr"), &OfflineOrganInfo::organAbbr},
    {QStringLiteral("bossName"), &OfflineOrganInfo::bossName},
    {QStringLiteral("telephone"), &OfflineOrganInfo::telephone},
    {QStringLiteral("busineScope"), &OfflineOrganInfo::busineScope},
    {QStringLiteral("province"), &OfflineOrganInfo::province},
    {QStringLiteral("city"), &OfflineOrganInfo::city},
    {QStringLiteral("district"), &OfflineOrganInfo::district},
    {QStringLiteral("address"), &OfflineOrganInfo::address},
    {QStringLiteral("createOrganID"), &OfflineOrganInfo::createOrganID},
    {QStringLiteral("createUID"), &OfflineOrganInfo::createUID},
    {QStringLiteral("createTime"), &OfflineOrganInfo::createTime},
    {QStringLiteral("updateUID"), &OfflineOrganInfo::updateUID},
    {QStringLiteral("updateTime"), &OfflineOrganInfo::updateTime},
    {QStringLiteral("organTypes"), &OfflineOrganInfo::organTypes},
    {QStringLiteral("pinYin"), &OfflineOrganInfo::pinYin},
    {QStringLiteral("indId"), &OfflineOrganInfo::indId},
    {QStringLiteral("classifyRole"), &OfflineOrganInfo::classifyRole},
    {QStringLiteral("status"), &OfflineOrganInfo::status},
    {QStringLiteral("otherType"), &OfflineOrganInfo::otherType},
    {QStringLiteral("locationCityId"), &OfflineOrganInfo::locationCityId},
    {QStringLiteral("astatus"), &OfflineOrganInfo::astatus},
    {QStringLiteral("reason"), &OfflineOrganInfo::reason},
    {QStringLiteral("astatusTime"), &OfflineOrganInfo::astatusTime},
    {QStringLiteral("organId"), &OfflineOrganInfo::organId},
};
} // namespace

// Hands out the stored values; fullAddress, for example, is not rebuilt from the province, city,
// district and address members.
QVariantMap OfflineOrganInfo::toMap() const
{
    return kOfflineOrganInfoKeys.toMap(*this);
}

// Works on the object in place. Adding a member takes a declaration in the header and a row in the
// table; with the row left out, this method passes over the field without a compile error.
void OfflineOrganInfo::loadMap(const QVariantMap &map)
{
    kOfflineOrganInfoKeys.load(map, *this);
}
