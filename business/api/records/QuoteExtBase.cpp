/*
 * Converts the amounts, invoice, payment and shipping data of a quote to and from a QVariantMap. A
 * single table drives both directions: toMap() reads the members through it and loadMap() fills
 * them through it, so the two methods share one set of keys.
 */
#include "business/api/records/QuoteExtBase.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The keys are strings, so the compiler checks only the member pointers; a mistyped key still
// builds but no longer matches the map. "tailPmtt" is spelled with a double t in both key and
// member: changing the key text would change the exchanged format, while renaming only the member
// would not. Rows with similar names, such as invAccntNum and payAccntNum, belong to different
// groups, invoice and payment.
const RecordKeys<QuoteExtBase> kQuoteExtBaseKeys = {
    {QStringLiteral("regAmt"), &QuoteExtBase::regAmt},
    {QStringLiteral("distAmt"), &QuoteExtBase::distAmt},
    {QStringLiteral("realAmt"), &QuoteExtBase::realAmt},
    {QStringLiteral("preAmt"), &QuoteExtBase::preAmt},
    {QStringLiteral("tailAmt"), &QuoteExtBase::tailAmt},
    {QStringLiteral("disMemo"), &QuoteExtBase::disMemo},
    {QStringLiteral("prePmt"), &QuoteExtBase::prePmt},
    {QStringLiteral("tailPmtt"), &QuoteExtBase::tailPmtt},
    {QStringLiteral("checkDuration"), &QuoteExtBase::checkDuration},
    {QStringLiteral("checkEndTime"), &QuoteExtBase::checkEndTime},
    {QStringLiteral("invAmt"), &QuoteExtBase::invAmt},
    {QStringLiteral("invType"), &QuoteExtBase::invType},
    {QStringLiteral("invTaxNum"), &QuoteExtBase::invTaxNum},
    {QStringLiteral("invTitle"), &QuoteExtBase::invTitle},
    {QStringLiteral("invCorpAddr"), &QuoteExtBase::invCorpAddr},
    {QStringLiteral("invCorpTel"), &QuoteExtBase::invCorpTel},
    {QStringLiteral("invBank"), &QuoteExtBase::invBank},
    {QStringLiteral("invAccntNum"), &QuoteExtBase::invAccntNum},
    {QStringLiteral("invMemo"), &QuoteExtBase::invMemo},
    {QStringLiteral("payAccntType"), &QuoteExtBase::payAccntType},
    {QStringLiteral("payAccntName"), &QuoteExtBase::payAccntName},
    {QStringLiteral("payBank"), &QuoteExtBase::payBank},
    {QStringLiteral("payAccntNum"), &QuoteExtBase::payAccntNum},
    {QStringLiteral("shipType"), &QuoteExtBase::shipType},
    {QStringLiteral("shipContName"), &QuoteExtBase::shipContName},
    {QStringLiteral("shipContTel"), &QuoteExtBase::shipContTel},
    {QStringLiteral("shipProvince"), &QuoteExtBase::shipProvince},
    {QStringLiteral("shipCity"), &QuoteExtBase::shipCity},
    {QStringLiteral("shipDistrict"), &QuoteExtBase::shipDistrict},
    {QStringLiteral("shipAddr"), &QuoteExtBase::shipAddr},
    {QStringLiteral("shipLogistics"), &QuoteExtBase::shipLogistics},
    {QStringLiteral("shipMemo"), &QuoteExtBase::shipMemo},
    {QStringLiteral("shipCollectAmt"), &QuoteExtBase::shipCollectAmt},
};
} // namespace

QVariantMap QuoteExtBase::toMap() const
{
    return kQuoteExtBaseKeys.toMap(*this);
}

void QuoteExtBase::loadMap(const QVariantMap &map)
{
    kQuoteExtBaseKeys.load(map, *this);
}
