/*
 * Wraps a list of IndustryCategory records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/IndustryCategory.h"

#include <QList>
#include <QVariantMap>

struct IndustryCategoryBody : public IMapConvertible
{
    QList<IndustryCategory> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
