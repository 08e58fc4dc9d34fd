/*
 * Converts quote details to and from a QVariantMap through one table.
 */
#include "business/api/records/QuoteDetBase.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// groupBill and fileList carry lists of nested records, while description and timeout are single
// values.
const RecordKeys<QuoteDetBase> kQuoteDetBaseKeys = {
    {QStringLiteral("groupBill"), &QuoteDetBase::groupBill},
    {QStringLiteral("fileList"), &QuoteDetBase::fileList},
    {QStringLiteral("description"), &QuoteDetBase::description},
    {QStringLiteral("timeout"), &QuoteDetBase::timeout},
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
