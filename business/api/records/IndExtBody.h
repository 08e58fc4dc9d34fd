/*
 * Wraps a list of IndExtInfo records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/IndExtInfo.h"

#include <QList>
#include <QVariantMap>

struct IndExtBody : public IMapConvertible
{
    QList<IndExtInfo> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
