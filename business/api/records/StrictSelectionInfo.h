/*
 * Declares a wrapper record around one StrictSelectionInfoExt.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/StrictSelectionInfoExt.h"

#include <QVariantMap>

struct StrictSelectionInfo : public IMapConvertible
{
    /* Held by value, so it exists with its defaults even before anything is loaded. */
    StrictSelectionInfoExt strictSelectionInfoExt;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
