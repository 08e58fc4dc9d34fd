/*
 * Wrapper record for a list of GrpAd entries, empty until it is filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GrpAd.h"

#include <QList>
#include <QVariantMap>

struct GrpAdBody : public IMapConvertible
{
    QList<GrpAd> grpAdList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
