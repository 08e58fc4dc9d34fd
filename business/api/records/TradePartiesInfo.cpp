/*
 * Fills a TradePartiesInfo from a map through a key table that works in the loading direction
 * only.
 */
#include "business/api/records/TradePartiesInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Since every row is ReadOnly, toMap() finds nothing to write. A row added without that flag would
// make its key appear in the output.
const RecordKeys<TradePartiesInfo> kTradePartiesInfoKeys = {
    {QStringLiteral("buyOrganId"), &TradePartiesInfo::buyOrganId, RecordKey::ReadOnly},
    {QStringLiteral("buyUserId"), &TradePartiesInfo::buyUserId, RecordKey::ReadOnly},
    {QStringLiteral("sellOrganId"), &TradePartiesInfo::sellOrganId, RecordKey::ReadOnly},
    {QStringLiteral("sellUserId"), &TradePartiesInfo::sellUserId, RecordKey::ReadOnly},
    {QStringLiteral("spOrganId"), &TradePartiesInfo::spOrganId, RecordKey::ReadOnly},
    {QStringLiteral("spUserId"), &TradePartiesInfo::spUserId, RecordKey::ReadOnly},
};
} // namespace

// Still needed because IMapConvertible asks for both directions.
QVariantMap TradePartiesInfo::toMap() const
{
    return kTradePartiesInfoKeys.toMap(*this);
}

void TradePartiesInfo::loadMap(const QVariantMap &map)
{
    kTradePartiesInfoKeys.load(map, *this);
}
