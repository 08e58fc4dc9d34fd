/*
 * Wraps a list of OrganLabelExt records so that the list can be exchanged as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganLabelExt.h"

#include <QList>
#include <QVariantMap>

struct LabelExtBody : public IMapConvertible
{
    QList<OrganLabelExt> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
