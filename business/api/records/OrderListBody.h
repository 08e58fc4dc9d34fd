/*
 * Wraps a list of OrderInfo records as one body that converts to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrderInfo.h"

#include <QList>
#include <QVariantMap>

struct OrderListBody : public IMapConvertible
{
    QList<OrderInfo> orderlist;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
