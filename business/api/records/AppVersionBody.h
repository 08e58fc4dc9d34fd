/*
 * Declares an envelope record that holds its AppVersionInfo by value, so there is no null case.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AppVersionInfo.h"

#include <QVariantMap>

struct AppVersionBody : public IMapConvertible
{
    AppVersionInfo appVersion;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
