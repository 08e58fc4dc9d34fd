/*
 * Turns a QuoteRequest into nested maps for sending; the reverse direction throws.
 */
#include "business/api/records/QuoteRequest.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The last three members are records, so Plain calls their own toMap() and each becomes a map
// within the map.
const RecordKeys<QuoteRequest> kQuoteRequestKeys = {
    {QStringLiteral("quoUniqSN"), &QuoteRequest::quoUniqSN},
    {QStringLiteral("base"), &QuoteRequest::base},
    {QStringLiteral("extBase"), &QuoteRequest::extBase},
    {QStringLiteral("detBase"), &QuoteRequest::detBase},
};
} // namespace

QVariantMap QuoteRequest::toMap() const
{
    return kQuoteRequestKeys.toMap(*this);
}

void QuoteRequest::loadMap(const QVariantMap &map)
{
    Q_UNUSED(map)
    RecordConvert::throwNotImplemented();
}
