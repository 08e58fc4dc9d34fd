/*
 * Saves and loads the record through a single key table shared by both methods.
 */
#include "business/api/BusinessGroupSellerMode.h"

#include "business/api/RecordKeys_p.h"

namespace {
// QVariantMap sorts its entries by key, so the order of rows here does not decide the order in
// which the resulting map is iterated.
const RecordKeys<BusinessGroupSellerMode> kBusinessGroupSellerModeKeys = {
    {"grpId", &BusinessGroupSellerMode::grpId},
    {"sellerList", &BusinessGroupSellerMode::sellerList},
    {"goodsList", &BusinessGroupSellerMode::goodsList},
    {"csList", &BusinessGroupSellerMode::csList},
    {"recList", &BusinessGroupSellerMode::recList},
    {"updateTime", &BusinessGroupSellerMode::updateTime},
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
