/*
 * Holds the two int results of a JoinChatBody, both 0 until set.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

struct JoinChatBody : public IMapConvertible
{
    int exist = 0;
    int applay = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
