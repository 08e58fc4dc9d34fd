/*
 * Converts InquiryInfo to and from a map. Both directions pass the record to one long table, so
 * the rows and their options settle the whole format; toMap and loadMap add nothing of their own.
 */
#include "business/api/InquiryInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The pairs sendBUID and sendBuid differ only in case, yet they are two keys with two members;
// merging them would drop a value. Both can sit in one map, where the capital U sorts first. The
// rows id, makeID, seriesID and modelID carry Low32, while InquiryDetail gives makeID DecimalText
// and the other two no option, and marks its carLogo WriteOnly where this table does not. Rows
// therefore cannot be copied between the two tables unchecked. Likewise hopeShipTime and hopeTime,
// or inqUnionID and quoUnionID, are separate entries.
const RecordKeys<InquiryInfo> kInquiryInfoKeys = {
    {"inqStateName", &InquiryInfo::inqStateName},
    {"sendUID", &InquiryInfo::sendUID},
    {"sendName", &InquiryInfo::sendName},
    {"unionName", &InquiryInfo::unionName},
    {"unionAbbr", &InquiryInfo::unionAbbr},
    {"sendBUID", &InquiryInfo::sendBUID},
    {"id", &InquiryInfo::id, RecordKey::Low32()},
    {"inqUniqSN", &InquiryInfo::inqUniqSN},
    {"inqSN", &InquiryInfo::inqSN},
    {"inqType", &InquiryInfo::inqType},
    {"appChan", &InquiryInfo::appChan},
    {"sendOID", &InquiryInfo::sendOID},
    {"sendOrg", &InquiryInfo::sendOrg},
    {"recvOID", &InquiryInfo::recvOID},
    {"recvOrg", &InquiryInfo::recvOrg},
    {"inqState", &InquiryInfo::inqState},
    {"inqIP", &InquiryInfo::inqIP},
    {"linkCode", &InquiryInfo::linkCode},
    {"vinCode", &InquiryInfo::vinCode},
    {"makeID", &InquiryInfo::makeID, RecordKey::Low32()},
    {"seriesID", &InquiryInfo::seriesID, RecordKey::Low32()},
    {"yearTime", &InquiryInfo::yearTime},
    {"modelID", &InquiryInfo::modelID, RecordKey::Low32()},
    {"carInfo", &InquiryInfo::carInfo},
    {"carMemo", &InquiryInfo::carMemo},
    {"roomID", &InquiryInfo::roomID},
    {"recvTime", &InquiryInfo::recvTime},
    {"recvUID", &InquiryInfo::recvUID},
    {"recvName", &InquiryInfo::recvName},
    {"curUID", &InquiryInfo::curUID},
    {"curName", &InquiryInfo::curName},
    {"authUID", &InquiryInfo::authUID},
    {"inqCateAmt", &InquiryInfo::inqCateAmt},
    {"quoUnionID", &InquiryInfo::quoUnionID},
    {"inqUnionID", &InquiryInfo::inqUnionID},
    {"carLogo", &InquiryInfo::carLogo},
    {"partsInfo", &InquiryInfo::partsInfo},
    {"hopeShipTime", &InquiryInfo::hopeShipTime},
    {"isShow", &InquiryInfo::isShow},
    {"closeTime", &InquiryInfo::closeTime},
    {"spOID", &InquiryInfo::spOID},
    {"spOrg", &InquiryInfo::spOrg},
    {"spUID", &InquiryInfo::spUID},
    {"spName", &InquiryInfo::spName},
    {"isAccordingList", &InquiryInfo::isAccordingList},
    {"partsAmt", &InquiryInfo::partsAmt},
    {"proPurSN", &InquiryInfo::proPurSN},
    {"theme", &InquiryInfo::theme},
    {"isDelete", &InquiryInfo::isDelete},
    {"hopeTime", &InquiryInfo::hopeTime},
    {"partsType", &InquiryInfo::partsType},
    {"sendBuid", &InquiryInfo::sendBuid},
    {"recvBuid", &InquiryInfo::recvBuid},
    {"spBuid", &InquiryInfo::spBuid},
    {"sendAbbr", &InquiryInfo::sendAbbr},
    {"recvAbbr", &InquiryInfo::recvAbbr},
    {"spAbbr", &InquiryInfo::spAbbr},
    {"strict", &InquiryInfo::strict},
    {"repairSN", &InquiryInfo::repairSN},
};
} // namespace

QVariantMap InquiryInfo::toMap() const
{
    return kInquiryInfoKeys.toMap(*this);
}

void InquiryInfo::loadMap(const QVariantMap &map)
{
    kInquiryInfoKeys.load(map, *this);
}
