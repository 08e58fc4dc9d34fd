/*
 * Converts a wide record to and from a QVariantMap. A single table pairs each key with a member
 * and, in two cases, a flag; toMap applies it to a const object to build a new map, and loadMap
 * applies it to the object itself. Because the methods hold no field logic, adding, dropping or
 * reflagging a field is a change to the table alone.
 */
#include "business/api/FinishedGoods.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Keys are matched by exact text, including endings such as organID, createUID and kxCodei. The
// last two rows, checkInfo and rowIndex, are the only ones flagged WriteOnly. Similar names are
// bound to different members: goodsCode and goodsSysCode, or salePrice and taxSalePrice, must not
// be swapped.
const RecordKeys<FinishedGoods> kFinishedGoodsKeys = {
    {"id", &FinishedGoods::id},
    {"organID", &FinishedGoods::organID},
    {"warehouseID", &FinishedGoods::warehouseID},
    {"warehouseName", &FinishedGoods::warehouseName},
    {"province", &FinishedGoods::province},
    {"city", &FinishedGoods::city},
    {"cityName", &FinishedGoods::cityName},
    {"provenance", &FinishedGoods::provenance},
    {"goodsName", &FinishedGoods::goodsName},
    {"goodsCode", &FinishedGoods::goodsCode},
    {"goodsSysCode", &FinishedGoods::goodsSysCode},
    {"goodsAlif", &FinishedGoods::goodsAlif},
    {"brandName", &FinishedGoods::brandName},
    {"brandCode", &FinishedGoods::brandCode},
    {"oeCode", &FinishedGoods::oeCode},
    {"oeCodeAlias", &FinishedGoods::oeCodeAlias},
    {"standCode", &FinishedGoods::standCode},
    {"standName", &FinishedGoods::standName},
    {"epcName", &FinishedGoods::epcName},
    {"kxCodei", &FinishedGoods::kxCodei},
    {"warranty", &FinishedGoods::warranty},
    {"makeID", &FinishedGoods::makeID},
    {"makeName", &FinishedGoods::makeName},
    {"seriesID", &FinishedGoods::seriesID},
    {"seriesName", &FinishedGoods::seriesName},
    {"modelMemo", &FinishedGoods::modelMemo},
    {"gradeCode", &FinishedGoods::gradeCode},
    {"gradeName", &FinishedGoods::gradeName},
    {"costPrice", &FinishedGoods::costPrice},
    {"salePrice", &FinishedGoods::salePrice},
    {"taxSalePrice", &FinishedGoods::taxSalePrice},
    {"guidePrice", &FinishedGoods::guidePrice},
    {"maxPrice", &FinishedGoods::maxPrice},
    {"minPrice", &FinishedGoods::minPrice},
    {"priceUpdateTime", &FinishedGoods::priceUpdateTime},
    {"packAmount", &FinishedGoods::packAmount},
    {"sellAmount", &FinishedGoods::sellAmount},
    {"lockAmount", &FinishedGoods::lockAmount},
    {"discardAmount", &FinishedGoods::discardAmount},
    {"totalAmount", &FinishedGoods::totalAmount},
    {"createTime", &FinishedGoods::createTime},
    {"createUID", &FinishedGoods::createUID},
    {"createName", &FinishedGoods::createName},
    {"updateTime", &FinishedGoods::updateTime},
    {"updateUID", &FinishedGoods::updateUID},
    {"updateName", &FinishedGoods::updateName},
    {"versionLock", &FinishedGoods::versionLock},
    {"remark", &FinishedGoods::remark},
    {"checkInfo", &FinishedGoods::checkInfo, RecordKey::WriteOnly},
    {"rowIndex", &FinishedGoods::rowIndex, RecordKey::WriteOnly},
};
} // namespace

QVariantMap FinishedGoods::toMap() const
{
    return kFinishedGoodsKeys.toMap(*this);
}

// Fills the existing object in place and returns nothing, so the caller gets no report here about
// keys that were absent.
void FinishedGoods::loadMap(const QVariantMap &map)
{
    kFinishedGoodsKeys.load(map, *this);
}
