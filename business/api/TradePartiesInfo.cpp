#include "business/api/TradePartiesInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap TradePartiesInfo::toMap() const
{
    return {};
}

void TradePartiesInfo::loadMap(const QVariantMap &map)
{
    buyOrganId = map.value(QStringLiteral("buyOrganId")).toString();
    buyUserId = map.value(QStringLiteral("buyUserId")).toString();
    sellOrganId = map.value(QStringLiteral("sellOrganId")).toString();
    sellUserId = map.value(QStringLiteral("sellUserId")).toString();
    spOrganId = map.value(QStringLiteral("spOrganId")).toString();
    spUserId = map.value(QStringLiteral("spUserId")).toString();
}
