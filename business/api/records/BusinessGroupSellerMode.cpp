/*
 * Converts the seller mode values of a group to and from a QVariantMap through one key table.
 */
#include "business/api/records/BusinessGroupSellerMode.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key goodsList also occurs in BillInfo, where it carries a list of records; here it is bound
// to an int, so the two layouts are not interchangeable.
const RecordKeys<BusinessGroupSellerMode> kBusinessGroupSellerModeKeys = {
    {QStringLiteral("grpId"), &BusinessGroupSellerMode::grpId},
    {QStringLiteral("sellerList"), &BusinessGroupSellerMode::sellerList},
    {QStringLiteral("goodsList"), &BusinessGroupSellerMode::goodsList},
    {QStringLiteral("csList"), &BusinessGroupSellerMode::csList},
    {QStringLiteral("recList"), &BusinessGroupSellerMode::recList},
    {QStringLiteral("updateTime"), &BusinessGroupSellerMode::updateTime},
};
} // namespace

QVariantMap BusinessGroupSellerMode::toMap() const
{
    return kBusinessGroupSellerModeKeys.toMap(*this);
}

void BusinessGroupSellerMode::loadMap(const QVariantMap &map)
{
    kBusinessGroupSellerModeKeys.load(map, *this);
}
