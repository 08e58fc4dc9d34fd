/*
 * Converts a QuoteReceiver to and from a map, both directions walking one key table.
 */
#include "business/api/records/QuoteReceiver.h"

#include "business/api/records/RecordKeys_p.h"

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
    // A key missing from the map resets its member, recvUID to 0 and quoUniqSN to empty.
    kQuoteReceiverKeys.load(map, *this);
}
