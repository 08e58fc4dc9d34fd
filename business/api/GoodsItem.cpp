/*
 * Converts the record to and from a QVariantMap, with one table supplying the keys to both
 * methods.
 */
#include "business/api/GoodsItem.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The key goodsSysCode is spelled as in FinishedGoods, whereas ErrCode and GoodsCodePair use
// goodSysCode without the first s. The single price key is also particular to this table, as
// FinishedGoods splits prices into salePrice, taxSalePrice and others.
const RecordKeys<GoodsItem> kGoodsItemKeys = {
    {"item", &GoodsItem::item},
    {"goodsSysCode", &GoodsItem::goodsSysCode},
    {"standCode", &GoodsItem::standCode},
    {"goodsName", &GoodsItem::goodsName},
    {"goodsCode", &GoodsItem::goodsCode},
    {"brandName", &GoodsItem::brandName},
    {"brandCode", &GoodsItem::brandCode},
    {"oeCode", &GoodsItem::oeCode},
    {"gradeCode", &GoodsItem::gradeCode},
    {"gradeName", &GoodsItem::gradeName},
    {"costPrice", &GoodsItem::costPrice},
    {"price", &GoodsItem::price},
    {"warranty", &GoodsItem::warranty},
    {"supplierType", &GoodsItem::supplierType},
    {"supplierID", &GoodsItem::supplierID},
    {"supplierName", &GoodsItem::supplierName},
    {"amount", &GoodsItem::amount},
    {"choosed", &GoodsItem::choosed},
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
