/*
 * Record for one ad together with a file list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GrpAd.h"
#include "business/api/records/GrpAdFiles.h"

#include <QList>
#include <QVariantMap>

struct GrpAdDetail : public IMapConvertible
{
    GrpAd grpAd;
    /* Distinct from grpAd.files; nothing here synchronises them. */
    QList<GrpAdFiles> files;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
