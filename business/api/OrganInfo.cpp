/*
 * Converts the large organ record to and from a QVariantMap. Both methods hand the object to the
 * one table below, which pairs key strings with member pointers, so the two directions agree on
 * names by construction. Nothing is computed on the way in this code: related fields are separate
 * rows and stay consistent only if the source of the data keeps them so.
 */
#include "business/api/OrganInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {

// The photo, category and vehicle lists are rows of the organ itself here, while OfflineOrganBody
// keeps them beside its organ. Some sets differ only by a prefix: tradeAmt, disputeRate and
// dealRate have buyer counterparts, score is not weightScore, and telephone, bizTelephone and
// bossCellphone are three numbers. Swapped strings would still compile. Rows can be grouped
// freely, since QVariantMap orders its entries by key: address sorts ahead of provinceName
// although provinceName is the first row.
const RecordKeys<OrganInfo> kOrganInfoKeys = {
    {"provinceName", &OrganInfo::provinceName},
    {"cityName", &OrganInfo::cityName},
    {"districtName", &OrganInfo::districtName},
    {"fullAddress", &OrganInfo::fullAddress},
    {"className", &OrganInfo::className},
    {"classRoleName", &OrganInfo::classRoleName},
    {"indName", &OrganInfo::indName},
    {"business", &OrganInfo::business},
    {"organPhotoList", &OrganInfo::organPhotoList},
    {"organCategoryList", &OrganInfo::organCategoryList},
    {"organVehicleList", &OrganInfo::organVehicleList},
    {"resultType", &OrganInfo::resultType},
    {"locationCityName", &OrganInfo::locationCityName},
    {"deposit", &OrganInfo::deposit},
    {"havePort", &OrganInfo::havePort},
    {"isFriend", &OrganInfo::isFriend},
    {"top", &OrganInfo::top},
    {"score", &OrganInfo::score},
    {"firstGrpName", &OrganInfo::firstGrpName},
    {"firstGrpId", &OrganInfo::firstGrpId},
    {"mainCamp", &OrganInfo::mainCamp},
    {"online", &OrganInfo::online},
    {"clickCount", &OrganInfo::clickCount},
    {"collect", &OrganInfo::collect},
    {"id", &OrganInfo::id},
    {"organName", &OrganInfo::organName},
    {"organAbbr", &OrganInfo::organAbbr},
    {"bossName", &OrganInfo::bossName},
    {"bossCellphone", &OrganInfo::bossCellphone},
    {"logoPath", &OrganInfo::logoPath},
    {"telephone", &OrganInfo::telephone},
    {"mmbno", &OrganInfo::mmbno},
    {"linkman", &OrganInfo::linkman},
    {"bizTelephone", &OrganInfo::bizTelephone},
    {"busineScope", &OrganInfo::busineScope},
    {"qq", &OrganInfo::qq},
    {"fax", &OrganInfo::fax},
    {"email", &OrganInfo::email},
    {"zipCode", &OrganInfo::zipCode},
    {"province", &OrganInfo::province},
    {"city", &OrganInfo::city},
    {"district", &OrganInfo::district},
    {"address", &OrganInfo::address},
    {"status", &OrganInfo::status},
    {"isDelete", &OrganInfo::isDelete},
    {"referrer", &OrganInfo::referrer},
    {"isTaxpayer", &OrganInfo::isTaxpayer},
    {"weChat", &OrganInfo::weChat},
    {"businessLicence", &OrganInfo::businessLicence},
    {"createUID", &OrganInfo::createUID},
    {"createTime", &OrganInfo::createTime},
    {"updateUID", &OrganInfo::updateUID},
    {"updateTime", &OrganInfo::updateTime},
    {"organTypes", &OrganInfo::organTypes},
    {"evaluationMore", &OrganInfo::evaluationMore},
    {"productNum", &OrganInfo::productNum},
    {"competeRule", &OrganInfo::competeRule},
    {"isFixed", &OrganInfo::isFixed},
    {"isPerfect", &OrganInfo::isPerfect},
    {"pinYin", &OrganInfo::pinYin},
    {"introduction", &OrganInfo::introduction},
    {"pitches", &OrganInfo::pitches},
    {"loginTime", &OrganInfo::loginTime},
    {"isCertified", &OrganInfo::isCertified},
    {"isTest", &OrganInfo::isTest},
    {"indId", &OrganInfo::indId},
    {"isZIB", &OrganInfo::isZIB},
    {"isPap", &OrganInfo::isPap},
    {"classifyRole", &OrganInfo::classifyRole},
    {"otherType", &OrganInfo::otherType},
    {"keyword", &OrganInfo::keyword},
    {"tradeAmt", &OrganInfo::tradeAmt},
    {"disputeRate", &OrganInfo::disputeRate},
    {"dealRate", &OrganInfo::dealRate},
    {"buyerTradeAmt", &OrganInfo::buyerTradeAmt},
    {"buyerDisputeRate", &OrganInfo::buyerDisputeRate},
    {"buyerDealRate", &OrganInfo::buyerDealRate},
    {"strictSelection", &OrganInfo::strictSelection},
    {"locationCityId", &OrganInfo::locationCityId},
    {"mode", &OrganInfo::mode},
    {"affiliation", &OrganInfo::affiliation},
    {"weightScore", &OrganInfo::weightScore},
    {"reason", &OrganInfo::reason},
    {"edition", &OrganInfo::edition},
};

} // namespace

QVariantMap OrganInfo::toMap() const
{
    return kOrganInfoKeys.toMap(*this);
}

// Fills the existing object through the same table that toMap uses. OfflineOrganInfo shares many
// keys with this record, but its organId, grpId and astatus have no row here, so they are not
// picked up from such a map.
void OrganInfo::loadMap(const QVariantMap &map)
{
    kOrganInfoKeys.load(map, *this);
}
