/*
 * Converts the common data of a quote to and from a QVariantMap, using one table for both
 * directions.
 */
#include "business/api/QuoteBase.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The send and recv rows mirror each other with OID, Org, UID and Name, so a swapped pair compiles
// and exchanges the two parties. quoUnionID and inqUnionID are likewise distinct.
const RecordKeys<QuoteBase> kQuoteBaseKeys = {
    {"inqType", &QuoteBase::inqType},
    {"inqUniqSN", &QuoteBase::inqUniqSN},
    {"appChan", &QuoteBase::appChan},
    {"sendOID", &QuoteBase::sendOID},
    {"sendOrg", &QuoteBase::sendOrg},
    {"recvOID", &QuoteBase::recvOID},
    {"recvOrg", &QuoteBase::recvOrg},
    {"recvUID", &QuoteBase::recvUID},
    {"recvName", &QuoteBase::recvName},
    {"quoIP", &QuoteBase::quoIP},
    {"linkCode", &QuoteBase::linkCode},
    {"isOptional", &QuoteBase::isOptional},
    {"sendUID", &QuoteBase::sendUID},
    {"sendName", &QuoteBase::sendName},
    {"carInfo", &QuoteBase::carInfo},
    {"totalAmt", &QuoteBase::totalAmt},
    {"quoUnionID", &QuoteBase::quoUnionID},
    {"inqUnionID", &QuoteBase::inqUnionID},
};
} // namespace

QVariantMap QuoteBase::toMap() const
{
    return kQuoteBaseKeys.toMap(*this);
}

void QuoteBase::loadMap(const QVariantMap &map)
{
    kQuoteBaseKeys.load(map, *this);
}
