/*
 * Wrapper record around one list of FFriend values, which it holds by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FFriend.h"

#include <QList>
#include <QVariantMap>

struct FFriendsBody : public IMapConvertible
{
    QList<FFriend> friends;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
