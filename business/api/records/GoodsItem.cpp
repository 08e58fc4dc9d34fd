/*
 * Converts a GoodsItem to and from a QVariantMap. Both methods hand the work to one table of
 * string keys and member pointers, so a key is spelled once for reading and writing.
 */
#include "business/api/records/GoodsItem.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A member without a row would be left out of both directions. Many neighbouring members share the
// type QString, so a row aimed at the wrong one, say "brandCode" at brandName, compiles and
// silently swaps data.
const RecordKeys<GoodsItem> kGoodsItemKeys = {
    {QStringLiteral("item"), &GoodsItem::item},
    {QStringLiteral("goodsSysCode"), &GoodsItem::goodsSysCode},
    {QStringLiteral("standCode"), &GoodsItem::standCode},
    {QStringLiteral("goodsName"), &GoodsItem::goodsName},
    {QStringLiteral("goodsCode"), &GoodsItem::goodsCode},
    {QStringLiteral("brandName"), &GoodsItem::brandName},
    {QStringLiteral("brandCode"), &GoodsItem::brandCode},
    {QStringLiteral("oeCode"), &GoodsItem::oeCode},
    {QStringLiteral("gradeCode"), &GoodsItem::gradeCode},
    {QStringLiteral("gradeName"), &GoodsItem::gradeName},
    {QStringLiteral("costPrice"), &GoodsItem::costPrice},
    {QStringLiteral("price"), &GoodsItem::price},
    {QStringLiteral("warranty"), &GoodsItem::warranty},
    {QStringLiteral("supplierType"), &GoodsItem::supplierType},
    {QStringLiteral("supplierID"), &GoodsItem::supplierID},
    {QStringLiteral("supplierName"), &GoodsItem::supplierName},
    {QStringLiteral("amount"), &GoodsItem::amount},
    {QStringLiteral("choosed"), &GoodsItem::choosed},
};
} // namespace

QVariantMap GoodsItem::toMap() const
{
    return kGoodsItemKeys.toMap(*this);
}

void GoodsItem::loadMap(const QVariantMap &map)
{
    kGoodsItemKeys.load(map, *this);
}
