/*
 * Wrapper record around one list of FinishedGoods values, which it holds by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FinishedGoods.h"

#include <QList>
#include <QVariantMap>

struct FinishedGoodsListBody : public IMapConvertible
{
    QList<FinishedGoods> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
