/*
 * Loads a TradePartiesInfo from a map; the other direction has no keys to write.
 */
#include "business/api/TradePartiesInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Each of the six rows is ReadOnly, so loadMap() uses them and toMap() skips them. To send one of
// these ids, its row would have to lose that flag.
const RecordKeys<TradePartiesInfo> kTradePartiesInfoKeys = {
    {"buyOrganId", &TradePartiesInfo::buyOrganId, RecordKey::ReadOnly},
    {"buyUserId", &TradePartiesInfo::buyUserId, RecordKey::ReadOnly},
    {"sellOrganId", &TradePartiesInfo::sellOrganId, RecordKey::ReadOnly},
    {"sellUserId", &TradePartiesInfo::sellUserId, RecordKey::ReadOnly},
    {"spOrganId", &TradePartiesInfo::spOrganId, RecordKey::ReadOnly},
    {"spUserId", &TradePartiesInfo::spUserId, RecordKey::ReadOnly},
};
} // namespace

QVariantMap TradePartiesInfo::toMap() const
{
    return kTradePartiesInfoKeys.toMap(*this);
}

void TradePartiesInfo::loadMap(const QVariantMap &map)
{
    kTradePartiesInfoKeys.load(map, *this);
}
