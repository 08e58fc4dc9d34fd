/*
 * Wraps a list of LocationCity records under partList so that it can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/LocationCity.h"

#include <QList>
#include <QVariantMap>

struct LocationCityBody : public IMapConvertible
{
    QList<LocationCity> partList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
