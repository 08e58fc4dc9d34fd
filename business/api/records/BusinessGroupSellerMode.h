/*
 * Declares a plain record of seller mode values for a group.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct BusinessGroupSellerMode : public IMapConvertible
{
    int grpId = 0;
    /* Despite the List ending, this and the next three are single ints. */
    int sellerList = 0;
    int goodsList = 0;
    int csList = 0;
    int recList = 0;
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
