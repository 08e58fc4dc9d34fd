/*
 * Wrapper record whose whole content is one list of CimOrganInfo values, kept by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/CimOrganInfo.h"

#include <QList>
#include <QVariantMap>

struct CimOrganBody : public IMapConvertible
{
    QList<CimOrganInfo> cims;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
