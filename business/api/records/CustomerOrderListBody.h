/*
 * Wrapper record around one list of CustomerOrderInfo values, which it holds by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/CustomerOrderInfo.h"

#include <QList>
#include <QVariantMap>

struct CustomerOrderListBody : public IMapConvertible
{
    QList<CustomerOrderInfo> orderList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
