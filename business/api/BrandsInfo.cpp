/*
 * Converts one brand to and from a QVariantMap through a shared key table.
 */
#include "business/api/BrandsInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// EName starts with a capital, unlike the other keys.
const RecordKeys<BrandsInfo> kBrandsInfoKeys = {
    {"EName", &BrandsInfo::EName},
    {"brandId", &BrandsInfo::brandId},
    {"brandLogo", &BrandsInfo::brandLogo},
    {"name", &BrandsInfo::name},
    {"pyf", &BrandsInfo::pyf},
};
} // namespace

QVariantMap BrandsInfo::toMap() const
{
    return kBrandsInfoKeys.toMap(*this);
}

void BrandsInfo::loadMap(const QVariantMap &map)
{
    kBrandsInfoKeys.load(map, *this);
}
