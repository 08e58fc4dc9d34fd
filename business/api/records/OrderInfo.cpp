/*
 * Converts one order to and from a QVariantMap through a single table of keys and member pointers.
 * Both methods use that table, so writing and reading agree on the names. Lists of orders are
 * wrapped in OrderListBody, which has a key table of its own.
 */
#include "business/api/records/OrderInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The compiler checks that a named member exists, but not that the text beside it matches, so a
// mistyped key still builds. Likewise orderSN and orderUniqSN are both strings, and swapping their
// pointers would build too.
const RecordKeys<OrderInfo> kOrderInfoKeys = {
    {QStringLiteral("id"), &OrderInfo::id},
    {QStringLiteral("orderUniqSN"), &OrderInfo::orderUniqSN},
    {QStringLiteral("orderSN"), &OrderInfo::orderSN},
    {QStringLiteral("appChan"), &OrderInfo::appChan},
    {QStringLiteral("sellChan"), &OrderInfo::sellChan},
    {QStringLiteral("unionID"), &OrderInfo::unionID},
    {QStringLiteral("unionName"), &OrderInfo::unionName},
    {QStringLiteral("isOnline"), &OrderInfo::isOnline},
    {QStringLiteral("sellOID"), &OrderInfo::sellOID},
    {QStringLiteral("sellOrg"), &OrderInfo::sellOrg},
    {QStringLiteral("purOID"), &OrderInfo::purOID},
    {QStringLiteral("purOrg"), &OrderInfo::purOrg},
    {QStringLiteral("orderState"), &OrderInfo::orderState},
    {QStringLiteral("vinCode"), &OrderInfo::vinCode},
    {QStringLiteral("makeID"), &OrderInfo::makeID},
    {QStringLiteral("seriesID"), &OrderInfo::seriesID},
    {QStringLiteral("yearTime"), &OrderInfo::yearTime},
    {QStringLiteral("modelID"), &OrderInfo::modelID},
    {QStringLiteral("realAmt"), &OrderInfo::realAmt},
    {QStringLiteral("retAmt"), &OrderInfo::retAmt},
    {QStringLiteral("modifyCnt"), &OrderInfo::modifyCnt},
    {QStringLiteral("retCnt"), &OrderInfo::retCnt},
    {QStringLiteral("createTime"), &OrderInfo::createTime},
    {QStringLiteral("modifyTime"), &OrderInfo::modifyTime},
    {QStringLiteral("goodCnt"), &OrderInfo::goodCnt},
    {QStringLiteral("cateCnt"), &OrderInfo::cateCnt},
    {QStringLiteral("carInfo"), &OrderInfo::carInfo},
    {QStringLiteral("roomID"), &OrderInfo::roomID},
    {QStringLiteral("payState"), &OrderInfo::payState},
    {QStringLiteral("shipState"), &OrderInfo::shipState},
    {QStringLiteral("tailPmt"), &OrderInfo::tailPmt},
    {QStringLiteral("type"), &OrderInfo::type},
};
} // namespace

QVariantMap OrderInfo::toMap() const
{
    return kOrderInfoKeys.toMap(*this);
}

// Writes into an existing order; starting from a fresh OrderInfo is the sure way to keep out
// values from an earlier load.
void OrderInfo::loadMap(const QVariantMap &map)
{
    kOrderInfoKeys.load(map, *this);
}
