/*
 * Converts an InquiryInfo to and from a QVariantMap through one key table. toMap() reads the
 * members through the table and loadMap() writes them through the same table, so the key names and
 * the per-row options are kept in one place. InquiryInfoBody holds a list of these records.
 */
#include "business/api/records/InquiryInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Keys are compared with case, so sendBUID and sendBuid are two separate entries bound to two
// separate members; merging them or changing the case of one would mix up their values.
// hopeShipTime and hopeTime are likewise separate. The rows for id, makeID, seriesID and modelID
// carry the Low32 option, since these members are 32-bit ints. Keeping the low 32 bits turns
// 4294967301 into 5, so two ids that differ only above bit 31 would look equal here.
const RecordKeys<InquiryInfo> kInquiryInfoKeys = {
    {QStringLiteral("inqStateName"), &InquiryInfo::inqStateName},
    {QStringLiteral("sendUID"), &InquiryInfo::sendUID},
    {QStringLiteral("sendName"), &InquiryInfo::sendName},
    {QStringLiteral("unionName"), &InquiryInfo::unionName},
    {QStringLiteral("unionAbbr"), &InquiryInfo::unionAbbr},
    {QStringLiteral("sendBUID"), &InquiryInfo::sendBUID},
    {QStringLiteral("id"), &InquiryInfo::id, RecordKey::Low32()},
    {QStringLiteral("inqUniqSN"), &InquiryInfo::inqUniqSN},
    {QStringLiteral("inqSN"), &InquiryInfo::inqSN},
    {QStringLiteral("inqType"), &InquiryInfo::inqType},
    {QStringLiteral("appChan"), &InquiryInfo::appChan},
    {QStringLiteral("sendOID"), &InquiryInfo::sendOID},
    {QStringLiteral("sendOrg"), &InquiryInfo::sendOrg},
    {QStringLiteral("recvOID"), &InquiryInfo::recvOID},
    {QStringLiteral("recvOrg"), &InquiryInfo::recvOrg},
    {QStringLiteral("inqState"), &InquiryInfo::inqState},
    {QStringLiteral("inqIP"), &InquiryInfo::inqIP},
    {QStringLiteral("linkCode"), &InquiryInfo::linkCode},
    {QStringLiteral("vinCode"), &InquiryInfo::vinCode},
    {QStringLiteral("makeID"), &InquiryInfo::makeID, RecordKey::Low32()},
    {QStringLiteral("seriesID"), &InquiryInfo::seriesID, RecordKey::Low32()},
    {QStringLiteral("yearTime"), &InquiryInfo::yearTime},
    {QStringLiteral("modelID"), &InquiryInfo::modelID, RecordKey::Low32()},
    {QStringLiteral("carInfo"), &InquiryInfo::carInfo},
    {QStringLiteral("carMemo"), &InquiryInfo::carMemo},
    {QStringLiteral("roomID"), &InquiryInfo::roomID},
    {QStringLiteral("recvTime"), &InquiryInfo::recvTime},
    {QStringLiteral("recvUID"), &InquiryInfo::recvUID},
    {QStringLiteral("recvName"), &InquiryInfo::recvName},
    {QStringLiteral("curUID"), &InquiryInfo::curUID},
    {QStringLiteral("curName"), &InquiryInfo::curName},
    {QStringLiteral("authUID"), &InquiryInfo::authUID},
    {QStringLiteral("inqCateAmt"), &InquiryInfo::inqCateAmt},
    {QStringLiteral("quoUnionID"), &InquiryInfo::quoUnionID},
    {QStringLiteral("inqUnionID"), &InquiryInfo::inqUnionID},
    {QStringLiteral("carLogo"), &InquiryInfo::carLogo},
    {QStringLiteral("partsInfo"), &InquiryInfo::partsInfo},
    {QStringLiteral("hopeShipTime"), &InquiryInfo::hopeShipTime},
    {QStringLiteral("isShow"), &InquiryInfo::isShow},
    {QStringLiteral("closeTime"), &InquiryInfo::closeTime},
    {QStringLiteral("spOID"), &InquiryInfo::spOID},
    {QStringLiteral("spOrg"), &InquiryInfo::spOrg},
    {QStringLiteral("spUID"), &InquiryInfo::spUID},
    {QStringLiteral("spName"), &InquiryInfo::spName},
    {QStringLiteral("isAccordingList"), &InquiryInfo::isAccordingList},
    {QStringLiteral("partsAmt"), &InquiryInfo::partsAmt},
    {QStringLiteral("proPurSN"), &InquiryInfo::proPurSN},
    {QStringLiteral("theme"), &InquiryInfo::theme},
    {QStringLiteral("isDelete"), &InquiryInfo::isDelete},
    {QStringLiteral("hopeTime"), &InquiryInfo::hopeTime},
    {QStringLiteral("partsType"), &InquiryInfo::partsType},
    {QStringLiteral("sendBuid"), &InquiryInfo::sendBuid},
    {QStringLiteral("recvBuid"), &InquiryInfo::recvBuid},
    {QStringLiteral("spBuid"), &InquiryInfo::spBuid},
    {QStringLiteral("sendAbbr"), &InquiryInfo::sendAbbr},
    {QStringLiteral("recvAbbr"), &InquiryInfo::recvAbbr},
    {QStringLiteral("spAbbr"), &InquiryInfo::spAbbr},
    {QStringLiteral("strict"), &InquiryInfo::strict},
    {QStringLiteral("repairSN"), &InquiryInfo::repairSN},
};
} // namespace

// The order of the table rows does not show in the result, because a QVariantMap keeps its entries
// sorted by key.
QVariantMap InquiryInfo::toMap() const
{
    return kInquiryInfoKeys.toMap(*this);
}

// A member with no row in the table, such as one newly added to the header, keeps whatever value
// it had before the call.
void InquiryInfo::loadMap(const QVariantMap &map)
{
    kInquiryInfoKeys.load(map, *this);
}
