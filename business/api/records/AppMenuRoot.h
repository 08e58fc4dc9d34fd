/*
 * Declares a record that groups three separate lists of AppMenu entries, each empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AppMenu.h"

#include <QList>
#include <QVariantMap>

struct AppMenuRoot : public IMapConvertible
{
    QList<AppMenu> appBottom;
    QList<AppMenu> pcLeft;
    QList<AppMenu> tops;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
