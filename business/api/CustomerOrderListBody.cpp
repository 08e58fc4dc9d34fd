/*
 * Keeps a key table even for its single orderList entry, with the key given as a QStringLiteral
 * where the other tables use plain string literals.
 */
#include "business/api/CustomerOrderListBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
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
