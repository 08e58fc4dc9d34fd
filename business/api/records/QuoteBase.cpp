/*
 * Converts the head data of a quote, with its sender, receiver and total, to and from a
 * QVariantMap through one table for both directions.
 */
#include "business/api/records/QuoteBase.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Sender and receiver rows come in parallel sets of equal types, such as sendOID and recvOID or
// sendOrg and recvOrg. A pointer to the wrong side still compiles and would mix up the parties.
// The same holds for quoUnionID and inqUnionID.
const RecordKeys<QuoteBase> kQuoteBaseKeys = {
    {QStringLiteral("inqType"), &QuoteBase::inqType},
    {QStringLiteral("inqUniqSN"), &QuoteBase::inqUniqSN},
    {QStringLiteral("appChan"), &QuoteBase::appChan},
    {QStringLiteral("sendOID"), &QuoteBase::sendOID},
    {QStringLiteral("sendOrg"), &QuoteBase::sendOrg},
    {QStringLiteral("recvOID"), &QuoteBase::recvOID},
    {QStringLiteral("recvOrg"), &QuoteBase::recvOrg},
    {QStringLiteral("recvUID"), &QuoteBase::recvUID},
    {QStringLiteral("recvName"), &QuoteBase::recvName},
    {QStringLiteral("quoIP"), &QuoteBase::quoIP},
    {QStringLiteral("linkCode"), &QuoteBase::linkCode},
    {QStringLiteral("isOptional"), &QuoteBase::isOptional},
    {QStringLiteral("sendUID"), &QuoteBase::sendUID},
    {QStringLiteral("sendName"), &QuoteBase::sendName},
    {QStringLiteral("carInfo"), &QuoteBase::carInfo},
    {QStringLiteral("totalAmt"), &QuoteBase::totalAmt},
    {QStringLiteral("quoUnionID"), &QuoteBase::quoUnionID},
    {QStringLiteral("inqUnionID"), &QuoteBase::inqUnionID},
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
