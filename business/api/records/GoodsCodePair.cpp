/*
 * Loads a pair of codes from a QVariantMap; writing one back is refused with an exception.
 */
#include "business/api/records/GoodsCodePair.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key is "goodSysCode" here but "goodsSysCode" in GoodsItem; the two are not interchangeable.
const RecordKeys<GoodsCodePair> kGoodsCodePairKeys = {
    {QStringLiteral("excelid"), &GoodsCodePair::excelid},
    {QStringLiteral("goodSysCode"), &GoodsCodePair::goodSysCode},
};
} // namespace

QVariantMap GoodsCodePair::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void GoodsCodePair::loadMap(const QVariantMap &map)
{
    kGoodsCodePairKeys.load(map, *this);
}
