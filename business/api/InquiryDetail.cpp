/*
 * Converts InquiryDetail to and from a map through one table, in which two rows carry an extra
 * option that changes how they are handled.
 */
#include "business/api/InquiryDetail.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Only makeID has DecimalText; seriesID and modelID take the default, so do not assume the three
// IDs convert alike. Only carLogo is marked WriteOnly, so do not count on it surviving a trip
// through toMap and then loadMap.
const RecordKeys<InquiryDetail> kInquiryDetailKeys = {
    {"inqUnionID", &InquiryDetail::inqUnionID},
    {"inqUniqSN", &InquiryDetail::inqUniqSN},
    {"inqType", &InquiryDetail::inqType},
    {"appChan", &InquiryDetail::appChan},
    {"sendOID", &InquiryDetail::sendOID},
    {"sendOrg", &InquiryDetail::sendOrg},
    {"inqIP", &InquiryDetail::inqIP},
    {"vinCode", &InquiryDetail::vinCode},
    {"makeID", &InquiryDetail::makeID, RecordKey::DecimalText()},
    {"seriesID", &InquiryDetail::seriesID},
    {"yearTime", &InquiryDetail::yearTime},
    {"modelID", &InquiryDetail::modelID},
    {"carInfo", &InquiryDetail::carInfo},
    {"carMemo", &InquiryDetail::carMemo},
    {"roomID", &InquiryDetail::roomID},
    {"sendUID", &InquiryDetail::sendUID},
    {"sendName", &InquiryDetail::sendName},
    {"receiverList", &InquiryDetail::receiverList},
    {"partBill", &InquiryDetail::partBill},
    {"fileList", &InquiryDetail::fileList},
    {"description", &InquiryDetail::description},
    {"authUID", &InquiryDetail::authUID},
    {"carLogo", &InquiryDetail::carLogo, RecordKey::WriteOnly},
};
} // namespace

QVariantMap InquiryDetail::toMap() const
{
    return kInquiryDetailKeys.toMap(*this);
}

void InquiryDetail::loadMap(const QVariantMap &map)
{
    kInquiryDetailKeys.load(map, *this);
}
