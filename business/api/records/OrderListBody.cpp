#include "business/api/records/OrderListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// All in lower case, unlike the customer orders' "orderList".
const RecordKeys<OrderListBody> kOrderListBodyKeys = {
    {QStringLiteral("orderlist"), &OrderListBody::orderlist},
};
} // namespace

QVariantMap OrderListBody::toMap() const
{
    return kOrderListBodyKeys.toMap(*this);
}

void OrderListBody::loadMap(const QVariantMap &map)
{
    kOrderListBodyKeys.load(map, *this);
}
