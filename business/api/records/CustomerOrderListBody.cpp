/*
 * Carries a list of CustomerOrderInfo records under the key orderList, in both directions.
 */
#include "business/api/records/CustomerOrderListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A wrong key here would lose the whole list, not one field.
const RecordKeys<CustomerOrderListBody> kCustomerOrderListBodyKeys = {
    {QStringLiteral("orderList"), &CustomerOrderListBody::orderList},
};
} // namespace

QVariantMap CustomerOrderListBody::toMap() const
{
    return kCustomerOrderListBodyKeys.toMap(*this);
}

void CustomerOrderListBody::loadMap(const QVariantMap &map)
{
    kCustomerOrderListBodyKeys.load(map, *this);
}
