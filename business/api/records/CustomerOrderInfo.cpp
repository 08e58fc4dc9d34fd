/*
 * Converts one customer order to and from a QVariantMap. Both methods hand the work to a single
 * table that pairs each key with a member, and the member's type decides what kind of value is
 * stored. Nothing is calculated or checked on the way, so amounts and states pass through as they
 * are.
 */
#include "business/api/records/CustomerOrderInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The table covers all members of the struct, and none is flagged, so each is both read and
// written. Row order has no effect on the result, since QVariantMap sorts its entries by key.
const RecordKeys<CustomerOrderInfo> kCustomerOrderInfoKeys = {
    {QStringLiteral("id"), &CustomerOrderInfo::id},
    {QStringLiteral("isOnline"), &CustomerOrderInfo::isOnline},
    {QStringLiteral("sellOID"), &CustomerOrderInfo::sellOID},
    {QStringLiteral("sellOrg"), &CustomerOrderInfo::sellOrg},
    {QStringLiteral("purOID"), &CustomerOrderInfo::purOID},
    {QStringLiteral("purOrg"), &CustomerOrderInfo::purOrg},
    {QStringLiteral("orderUniqSN"), &CustomerOrderInfo::orderUniqSN},
    {QStringLiteral("createTime"), &CustomerOrderInfo::createTime},
    {QStringLiteral("goodCnt"), &CustomerOrderInfo::goodCnt},
    {QStringLiteral("regAmt"), &CustomerOrderInfo::regAmt},
    {QStringLiteral("distAmt"), &CustomerOrderInfo::distAmt},
    {QStringLiteral("realAmt"), &CustomerOrderInfo::realAmt},
    {QStringLiteral("preAmt"), &CustomerOrderInfo::preAmt},
    {QStringLiteral("tailAmt"), &CustomerOrderInfo::tailAmt},
    {QStringLiteral("dedAmt"), &CustomerOrderInfo::dedAmt},
    {QStringLiteral("payAmt"), &CustomerOrderInfo::payAmt},
    {QStringLiteral("invAmt"), &CustomerOrderInfo::invAmt},
    {QStringLiteral("prePmt"), &CustomerOrderInfo::prePmt},
    {QStringLiteral("tailPmt"), &CustomerOrderInfo::tailPmt},
    {QStringLiteral("preState"), &CustomerOrderInfo::preState},
    {QStringLiteral("tailState"), &CustomerOrderInfo::tailState},
    {QStringLiteral("payState"), &CustomerOrderInfo::payState},
    {QStringLiteral("finaState"), &CustomerOrderInfo::finaState},
    {QStringLiteral("purState"), &CustomerOrderInfo::purState},
    {QStringLiteral("goodState"), &CustomerOrderInfo::goodState},
    {QStringLiteral("shipState"), &CustomerOrderInfo::shipState},
    {QStringLiteral("dispState"), &CustomerOrderInfo::dispState},
    {QStringLiteral("recvState"), &CustomerOrderInfo::recvState},
    {QStringLiteral("orderState"), &CustomerOrderInfo::orderState},
};
} // namespace

// A default-built order still gives a full map, with zero amounts and empty state texts.
QVariantMap CustomerOrderInfo::toMap() const
{
    return kCustomerOrderInfoKeys.toMap(*this);
}

// The amounts are loaded independently; no row derives one from another.
void CustomerOrderInfo::loadMap(const QVariantMap &map)
{
    kCustomerOrderInfoKeys.load(map, *this);
}
