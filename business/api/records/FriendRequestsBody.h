/*
 * Wrapper record carrying a list of FriendRequest entries under one key, convertible in both
 * directions.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendRequest.h"

#include <QList>
#include <QVariantMap>

struct FriendRequestsBody : public IMapConvertible
{
    QList<FriendRequest> friendApplys;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
