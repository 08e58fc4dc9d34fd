/*
 * Translates a matched goods record to and from a map through a table that ties each key to a
 * member. Since toMap() and loadMap() share that table, a key changed here changes in both
 * directions at once.
 */
#include "business/api/records/MatchedGoods.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A new member needs a row here as well; without one the code still compiles, but neither method
// carries the field.
const RecordKeys<MatchedGoods> kMatchedGoodsKeys = {
    {QStringLiteral("goodsSysCode"), &MatchedGoods::goodsSysCode},
    {QStringLiteral("standCode"), &MatchedGoods::standCode},
    {QStringLiteral("goodsName"), &MatchedGoods::goodsName},
    {QStringLiteral("goodsCode"), &MatchedGoods::goodsCode},
    {QStringLiteral("brandName"), &MatchedGoods::brandName},
    {QStringLiteral("brandCode"), &MatchedGoods::brandCode},
    {QStringLiteral("oeCode"), &MatchedGoods::oeCode},
    {QStringLiteral("gradeCode"), &MatchedGoods::gradeCode},
    {QStringLiteral("gradeName"), &MatchedGoods::gradeName},
    {QStringLiteral("costPrice"), &MatchedGoods::costPrice},
    {QStringLiteral("price"), &MatchedGoods::price},
    {QStringLiteral("warranty"), &MatchedGoods::warranty},
    {QStringLiteral("amount"), &MatchedGoods::amount},
};
} // namespace

QVariantMap MatchedGoods::toMap() const
{
    return kMatchedGoodsKeys.toMap(*this);
}

void MatchedGoods::loadMap(const QVariantMap &map)
{
    kMatchedGoodsKeys.load(map, *this);
}
