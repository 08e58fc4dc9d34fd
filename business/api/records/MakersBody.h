/*
 * Wraps a list of MakerInfo records so that the whole list converts as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/MakerInfo.h"

#include <QList>
#include <QVariantMap>

struct MakersBody : public IMapConvertible
{
    QList<MakerInfo> makesList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
