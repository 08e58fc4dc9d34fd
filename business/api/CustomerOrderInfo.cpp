/*
 * Copies the record's fields to and from a QVariantMap. The key table is the only place that lists
 * them, and toMap and loadMap both hand the whole object to it, so the two directions cannot drift
 * apart in spelling.
 */
#include "business/api/CustomerOrderInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Many keys differ only in their prefix, as with preAmt, prePmt and preState or tailAmt, tailPmt
// and tailState. A row that pairs a key with the wrong member of a suitable type would still
// compile, so check both halves when adding one.
const RecordKeys<CustomerOrderInfo> kCustomerOrderInfoKeys = {
    {"id", &CustomerOrderInfo::id},
    {"isOnline", &CustomerOrderInfo::isOnline},
    {"sellOID", &CustomerOrderInfo::sellOID},
    {"sellOrg", &CustomerOrderInfo::sellOrg},
    {"purOID", &CustomerOrderInfo::purOID},
    {"purOrg", &CustomerOrderInfo::purOrg},
    {"orderUniqSN", &CustomerOrderInfo::orderUniqSN},
    {"createTime", &CustomerOrderInfo::createTime},
    {"goodCnt", &CustomerOrderInfo::goodCnt},
    {"regAmt", &CustomerOrderInfo::regAmt},
    {"distAmt", &CustomerOrderInfo::distAmt},
    {"realAmt", &CustomerOrderInfo::realAmt},
    {"preAmt", &CustomerOrderInfo::preAmt},
    {"tailAmt", &CustomerOrderInfo::tailAmt},
    {"dedAmt", &CustomerOrderInfo::dedAmt},
    {"payAmt", &CustomerOrderInfo::payAmt},
    {"invAmt", &CustomerOrderInfo::invAmt},
    {"prePmt", &CustomerOrderInfo::prePmt},
    {"tailPmt", &CustomerOrderInfo::tailPmt},
    {"preState", &CustomerOrderInfo::preState},
    {"tailState", &CustomerOrderInfo::tailState},
    {"payState", &CustomerOrderInfo::payState},
    {"finaState", &CustomerOrderInfo::finaState},
    {"purState", &CustomerOrderInfo::purState},
    {"goodState", &CustomerOrderInfo::goodState},
    {"shipState", &CustomerOrderInfo::shipState},
    {"dispState", &CustomerOrderInfo::dispState},
    {"recvState", &CustomerOrderInfo::recvState},
    {"orderState", &CustomerOrderInfo::orderState},
};
} // namespace

QVariantMap CustomerOrderInfo::toMap() const
{
    return kCustomerOrderInfoKeys.toMap(*this);
}

void CustomerOrderInfo::loadMap(const QVariantMap &map)
{
    kCustomerOrderInfoKeys.load(map, *this);
}
