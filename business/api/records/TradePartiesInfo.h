/*
 * Declares the organ and user ids for three parties of a trade.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// Read only: toMap() gives an empty map.
struct TradePartiesInfo : public IMapConvertible
{
    // The ids are text here, unlike the int ids of SimpleOrgan and UserInfo.
    QString spOrganId;
    QString spUserId;
    QString buyUserId;
    QString buyOrganId;
    QString sellUserId;
    QString sellOrganId;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
