/*
 * Writes a QuoteRequest as a map that holds each of its three record parts under a separate key.
 */
#include "business/api/QuoteRequest.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<QuoteRequest> kQuoteRequestKeys = {
    {"quoUniqSN", &QuoteRequest::quoUniqSN},
    {"base", &QuoteRequest::base},
    {"extBase", &QuoteRequest::extBase},
    {"detBase", &QuoteRequest::detBase},
};
} // namespace

QVariantMap QuoteRequest::toMap() const
{
    return kQuoteRequestKeys.toMap(*this);
}

void QuoteRequest::loadMap(const QVariantMap &map)
{
    // The map is dropped unread, so the object is unchanged when the exception leaves.
    Q_UNUSED(map)
    RecordConvert::throwNotImplemented();
}
