/*
 * Wraps a list of GCategory records so that it can be converted as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GCategory.h"

#include <QList>
#include <QVariantMap>

struct MyCategoryBody : public IMapConvertible
{
    QList<GCategory> gcategoryList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
