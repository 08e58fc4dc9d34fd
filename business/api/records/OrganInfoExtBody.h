/*
 * Envelope around a list of OrganInfo records, empty until filled, convertible as one QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganInfo.h"

#include <QList>
#include <QVariantMap>

struct OrganInfoExtBody : public IMapConvertible
{
    QList<OrganInfo> organs;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
