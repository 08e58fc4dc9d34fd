/*
 * Converts a QuoteDetBase to and from a QVariantMap through one key table, so a changed row alters
 * both what is written and what is read.
 */
#include "business/api/QuoteDetBase.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<QuoteDetBase> kQuoteDetBaseKeys = {
    {"groupBill", &QuoteDetBase::groupBill},
    {"fileList", &QuoteDetBase::fileList},
    {"description", &QuoteDetBase::description},
    {"timeout", &QuoteDetBase::timeout},
};
} // namespace

QVariantMap QuoteDetBase::toMap() const
{
    return kQuoteDetBaseKeys.toMap(*this);
}

void QuoteDetBase::loadMap(const QVariantMap &map)
{
    kQuoteDetBaseKeys.load(map, *this);
}
