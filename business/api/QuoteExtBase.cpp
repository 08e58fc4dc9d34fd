/*
 * Converts a QuoteExtBase to and from a QVariantMap. Both methods hand the work to one table that
 * pairs a string key with a member pointer, so neither names a field itself. A member without a
 * row here takes no part in either direction.
 */
#include "business/api/QuoteExtBase.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The strings are the map's contract: renaming a member touches only the pointer, while editing a
// string such as "tailPmtt" changes the key in the map. Rows share one key level, so prefixes keep
// invBank apart from payBank.
const RecordKeys<QuoteExtBase> kQuoteExtBaseKeys = {
    {"regAmt", &QuoteExtBase::regAmt},
    {"distAmt", &QuoteExtBase::distAmt},
    {"realAmt", &QuoteExtBase::realAmt},
    {"preAmt", &QuoteExtBase::preAmt},
    {"tailAmt", &QuoteExtBase::tailAmt},
    {"disMemo", &QuoteExtBase::disMemo},
    {"prePmt", &QuoteExtBase::prePmt},
    {"tailPmtt", &QuoteExtBase::tailPmtt},
    {"checkDuration", &QuoteExtBase::checkDuration},
    {"checkEndTime", &QuoteExtBase::checkEndTime},
    {"invAmt", &QuoteExtBase::invAmt},
    {"invType", &QuoteExtBase::invType},
    {"invTaxNum", &QuoteExtBase::invTaxNum},
    {"invTitle", &QuoteExtBase::invTitle},
    {"invCorpAddr", &QuoteExtBase::invCorpAddr},
    {"invCorpTel", &QuoteExtBase::invCorpTel},
    {"invBank", &QuoteExtBase::invBank},
    {"invAccntNum", &QuoteExtBase::invAccntNum},
    {"invMemo", &QuoteExtBase::invMemo},
    {"payAccntType", &QuoteExtBase::payAccntType},
    {"payAccntName", &QuoteExtBase::payAccntName},
    {"payBank", &QuoteExtBase::payBank},
    {"payAccntNum", &QuoteExtBase::payAccntNum},
    {"shipType", &QuoteExtBase::shipType},
    {"shipContName", &QuoteExtBase::shipContName},
    {"shipContTel", &QuoteExtBase::shipContTel},
    {"shipProvince", &QuoteExtBase::shipProvince},
    {"shipCity", &QuoteExtBase::shipCity},
    {"shipDistrict", &QuoteExtBase::shipDistrict},
    {"shipAddr", &QuoteExtBase::shipAddr},
    {"shipLogistics", &QuoteExtBase::shipLogistics},
    {"shipMemo", &QuoteExtBase::shipMemo},
    {"shipCollectAmt", &QuoteExtBase::shipCollectAmt},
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
