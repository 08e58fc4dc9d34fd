/*
 * Converts MatchedGoods to and from a map, with one table behind both directions.
 */
#include "business/api/MatchedGoods.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Brand and grade each have a code and a name row, and costPrice is apart from price; since the
// keys are independent, a map may hold one of a pair without the other.
const RecordKeys<MatchedGoods> kMatchedGoodsKeys = {
    {"goodsSysCode", &MatchedGoods::goodsSysCode},
    {"standCode", &MatchedGoods::standCode},
    {"goodsName", &MatchedGoods::goodsName},
    {"goodsCode", &MatchedGoods::goodsCode},
    {"brandName", &MatchedGoods::brandName},
    {"brandCode", &MatchedGoods::brandCode},
    {"oeCode", &MatchedGoods::oeCode},
    {"gradeCode", &MatchedGoods::gradeCode},
    {"gradeName", &MatchedGoods::gradeName},
    {"costPrice", &MatchedGoods::costPrice},
    {"price", &MatchedGoods::price},
    {"warranty", &MatchedGoods::warranty},
    {"amount", &MatchedGoods::amount},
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
