/*
 * Converts a QuoteReceiver to and from a QVariantMap under two keys, with a single table serving
 * both the writing and the reading.
 */
#include "business/api/QuoteReceiver.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<QuoteReceiver> kQuoteReceiverKeys = {
    {QStringLiteral("recvUID"), &QuoteReceiver::recvUID},
    {QStringLiteral("quoUniqSN"), &QuoteReceiver::quoUniqSN},
};
} // namespace

QVariantMap QuoteReceiver::toMap() const
{
    return kQuoteReceiverKeys.toMap(*this);
}

void QuoteReceiver::loadMap(const QVariantMap &map)
{
    kQuoteReceiverKeys.load(map, *this);
}
