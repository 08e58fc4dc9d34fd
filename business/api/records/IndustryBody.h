/*
 * Wraps a list of IndustryInfo records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/IndustryInfo.h"

#include <QList>
#include <QVariantMap>

struct IndustryBody : public IMapConvertible
{
    QList<IndustryInfo> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
