/*
 * Record grouping the goods offered for one numbered part.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GoodsItem.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct GroupInfo : public IMapConvertible
{
    int itemNo = 0;
    QString partName;
    /* Separate from GoodsItem::amount; no code here adds up the list. */
    int amount = 0;
    QList<GoodsItem> goodBill;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
