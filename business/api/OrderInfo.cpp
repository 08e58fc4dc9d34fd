/*
 * Converts one order to and from a QVariantMap. Writing and reading share the table below, so a
 * key is spelled once and a renamed member fails to compile until its row is updated.
 */
#include "business/api/OrderInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Row order does not shape the result, because QVariantMap sorts by key: appChan comes before id
// although id is listed first. Take care with near twins such as sellOID and sellOrg, purOID and
// purOrg, or retAmt and retCnt, since swapped strings still compile.
const RecordKeys<OrderInfo> kOrderInfoKeys = {
    {"id", &OrderInfo::id},
    {"orderUniqSN", &OrderInfo::orderUniqSN},
    {"orderSN", &OrderInfo::orderSN},
    {"appChan", &OrderInfo::appChan},
    {"sellChan", &OrderInfo::sellChan},
    {"unionID", &OrderInfo::unionID},
    {"unionName", &OrderInfo::unionName},
    {"isOnline", &OrderInfo::isOnline},
    {"sellOID", &OrderInfo::sellOID},
    {"sellOrg", &OrderInfo::sellOrg},
    {"purOID", &OrderInfo::purOID},
    {"purOrg", &OrderInfo::purOrg},
    {"orderState", &OrderInfo::orderState},
    {"vinCode", &OrderInfo::vinCode},
    {"makeID", &OrderInfo::makeID},
    {"seriesID", &OrderInfo::seriesID},
    {"yearTime", &OrderInfo::yearTime},
    {"modelID", &OrderInfo::modelID},
    {"realAmt", &OrderInfo::realAmt},
    {"retAmt", &OrderInfo::retAmt},
    {"modifyCnt", &OrderInfo::modifyCnt},
    {"retCnt", &OrderInfo::retCnt},
    {"createTime", &OrderInfo::createTime},
    {"modifyTime", &OrderInfo::modifyTime},
    {"goodCnt", &OrderInfo::goodCnt},
    {"cateCnt", &OrderInfo::cateCnt},
    {"carInfo", &OrderInfo::carInfo},
    {"roomID", &OrderInfo::roomID},
    {"payState", &OrderInfo::payState},
    {"shipState", &OrderInfo::shipState},
    {"tailPmt", &OrderInfo::tailPmt},
    {"type", &OrderInfo::type},
};
} // namespace

QVariantMap OrderInfo::toMap() const
{
    return kOrderInfoKeys.toMap(*this);
}

void OrderInfo::loadMap(const QVariantMap &map)
{
    kOrderInfoKeys.load(map, *this);
}
