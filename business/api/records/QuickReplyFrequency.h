/*
 * Pairs an id with a count, both zero until set.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct QuickReplyFrequency : public IMapConvertible
{
    int id = 0;
    int count = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
