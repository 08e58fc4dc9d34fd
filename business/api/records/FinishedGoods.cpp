/*
 * Converts one finished goods record to and from a QVariantMap. A single table names the keys for
 * both directions, and flags on its last two rows limit them to writing. The methods add no checks
 * or calculations, so prices, amounts and names arrive in the map just as the record holds them.
 */
#include "business/api/records/FinishedGoods.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Keys must match to the letter, because QVariantMap lookups are case-sensitive: this table uses
// organID, while EmployeeExt uses organId. Odd spellings such as kxCodei and goodsAlif are part of
// the format as well. Correcting one here alone would make loadMap() miss the value under the old
// key and toMap() write it under a new one.
const RecordKeys<FinishedGoods> kFinishedGoodsKeys = {
    {QStringLiteral("id"), &FinishedGoods::id},
    {QStringLiteral("organID"), &FinishedGoods::organID},
    {QStringLiteral("warehouseID"), &FinishedGoods::warehouseID},
    {QStringLiteral("warehouseName"), &FinishedGoods::warehouseName},
    {QStringLiteral("province"), &FinishedGoods::province},
    {QStringLiteral("city"), &FinishedGoods::city},
    {QStringLiteral("cityName"), &FinishedGoods::cityName},
    {QStringLiteral("provenance"), &FinishedGoods::provenance},
    {QStringLiteral("goodsName"), &FinishedGoods::goodsName},
    {QStringLiteral("goodsCode"), &FinishedGoods::goodsCode},
    {QStringLiteral("goodsSysCode"), &FinishedGoods::goodsSysCode},
    {QStringLiteral("goodsAlif"), &FinishedGoods::goodsAlif},
    {QStringLiteral("brandName"), &FinishedGoods::brandName},
    {QStringLiteral("brandCode"), &FinishedGoods::brandCode},
    {QStringLiteral("oeCode"), &FinishedGoods::oeCode},
    {QStringLiteral("oeCodeAlias"), &FinishedGoods::oeCodeAlias},
    {QStringLiteral("standCode"), &FinishedGoods::standCode},
    {QStringLiteral("standName"), &FinishedGoods::standName},
    {QStringLiteral("epcName"), &FinishedGoods::epcName},
    {QStringLiteral("kxCodei"), &FinishedGoods::kxCodei},
    {QStringLiteral("warranty"), &FinishedGoods::warranty},
    {QStringLiteral("makeID"), &FinishedGoods::makeID},
    {QStringLiteral("makeName"), &FinishedGoods::makeName},
    {QStringLiteral("seriesID"), &FinishedGoods::seriesID},
    {QStringLiteral("seriesName"), &FinishedGoods::seriesName},
    {QStringLiteral("modelMemo"), &FinishedGoods::modelMemo},
    {QStringLiteral("gradeCode"), &FinishedGoods::gradeCode},
    {QStringLiteral("gradeName"), &FinishedGoods::gradeName},
    {QStringLiteral("costPrice"), &FinishedGoods::costPrice},
    {QStringLiteral("salePrice"), &FinishedGoods::salePrice},
    {QStringLiteral("taxSalePrice"), &FinishedGoods::taxSalePrice},
    {QStringLiteral("guidePrice"), &FinishedGoods::guidePrice},
    {QStringLiteral("maxPrice"), &FinishedGoods::maxPrice},
    {QStringLiteral("minPrice"), &FinishedGoods::minPrice},
    {QStringLiteral("priceUpdateTime"), &FinishedGoods::priceUpdateTime},
    {QStringLiteral("packAmount"), &FinishedGoods::packAmount},
    {QStringLiteral("sellAmount"), &FinishedGoods::sellAmount},
    {QStringLiteral("lockAmount"), &FinishedGoods::lockAmount},
    {QStringLiteral("discardAmount"), &FinishedGoods::discardAmount},
    {QStringLiteral("totalAmount"), &FinishedGoods::totalAmount},
    {QStringLiteral("createTime"), &FinishedGoods::createTime},
    {QStringLiteral("createUID"), &FinishedGoods::createUID},
    {QStringLiteral("createName"), &FinishedGoods::createName},
    {QStringLiteral("updateTime"), &FinishedGoods::updateTime},
    {QStringLiteral("updateUID"), &FinishedGoods::updateUID},
    {QStringLiteral("updateName"), &FinishedGoods::updateName},
    {QStringLiteral("versionLock"), &FinishedGoods::versionLock},
    {QStringLiteral("remark"), &FinishedGoods::remark},
    {QStringLiteral("checkInfo"), &FinishedGoods::checkInfo, RecordKey::WriteOnly},
    {QStringLiteral("rowIndex"), &FinishedGoods::rowIndex, RecordKey::WriteOnly},
};
} // namespace

// The result includes checkInfo and rowIndex even when they are empty or 0, as WriteOnly limits
// reading and not writing.
QVariantMap FinishedGoods::toMap() const
{
    return kFinishedGoodsKeys.toMap(*this);
}

// The WriteOnly rows are skipped here. A record with rowIndex 7 puts 7 into its map, but a fresh
// record loaded from that map keeps 0, so copy both fields by hand where they matter.
void FinishedGoods::loadMap(const QVariantMap &map)
{
    kFinishedGoodsKeys.load(map, *this);
}
