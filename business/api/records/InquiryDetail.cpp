/*
 * Converts an InquiryDetail to and from a QVariantMap, including its lists of receivers, bills and
 * files. One key table drives both directions, but two rows carry options that make writing differ
 * from reading.
 */
#include "business/api/records/InquiryDetail.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The makeID row writes text because a JSON number held as a double is exact only up to
// 9007199254740992: 9007199254740993 would come back one lower, while its text keeps every digit.
// The carLogo row is write-only, so a record passed through toMap() and then loadMap() does not
// get carLogo back.
const RecordKeys<InquiryDetail> kInquiryDetailKeys = {
    {QStringLiteral("inqUnionID"), &InquiryDetail::inqUnionID},
    {QStringLiteral("inqUniqSN"), &InquiryDetail::inqUniqSN},
    {QStringLiteral("inqType"), &InquiryDetail::inqType},
    {QStringLiteral("appChan"), &InquiryDetail::appChan},
    {QStringLiteral("sendOID"), &InquiryDetail::sendOID},
    {QStringLiteral("sendOrg"), &InquiryDetail::sendOrg},
    {QStringLiteral("inqIP"), &InquiryDetail::inqIP},
    {QStringLiteral("vinCode"), &InquiryDetail::vinCode},
    {QStringLiteral("makeID"), &InquiryDetail::makeID, RecordKey::DecimalText()},
    {QStringLiteral("seriesID"), &InquiryDetail::seriesID},
    {QStringLiteral("yearTime"), &InquiryDetail::yearTime},
    {QStringLiteral("modelID"), &InquiryDetail::modelID},
    {QStringLiteral("carInfo"), &InquiryDetail::carInfo},
    {QStringLiteral("carMemo"), &InquiryDetail::carMemo},
    {QStringLiteral("roomID"), &InquiryDetail::roomID},
    {QStringLiteral("sendUID"), &InquiryDetail::sendUID},
    {QStringLiteral("sendName"), &InquiryDetail::sendName},
    {QStringLiteral("receiverList"), &InquiryDetail::receiverList},
    {QStringLiteral("partBill"), &InquiryDetail::partBill},
    {QStringLiteral("fileList"), &InquiryDetail::fileList},
    {QStringLiteral("description"), &InquiryDetail::description},
    {QStringLiteral("authUID"), &InquiryDetail::authUID},
    {QStringLiteral("carLogo"), &InquiryDetail::carLogo, RecordKey::WriteOnly},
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
