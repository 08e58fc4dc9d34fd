/*
 * Converts one brand record to and from a QVariantMap through a key table shared by both
 * directions.
 */
#include "business/api/records/BrandsInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// EName starts with a capital, so it sorts ahead of brandId in the resulting map.
const RecordKeys<BrandsInfo> kBrandsInfoKeys = {
    {QStringLiteral("EName"), &BrandsInfo::EName},
    {QStringLiteral("brandId"), &BrandsInfo::brandId},
    {QStringLiteral("brandLogo"), &BrandsInfo::brandLogo},
    {QStringLiteral("name"), &BrandsInfo::name},
    {QStringLiteral("pyf"), &BrandsInfo::pyf},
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
