/*
 * Declares the record that holds SimpleOrgan entries with two numbers beside them.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/SimpleOrgan.h"

#include <QList>
#include <QVariantMap>

struct SimpleOrganBody : public IMapConvertible
{
    QList<SimpleOrgan> organs;
    /* Loaded from its own key, not computed, so changing organs does not update it. */
    int total = 0;
    int beginnum = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
