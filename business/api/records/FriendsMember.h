#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendInfo.h"

#include <QList>
#include <QVariantMap>

// loadMap() reads the list from "friends"; toMap() writes it as "organs".
struct FriendsMember : public IMapConvertible
{
    QList<FriendInfo> organs;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
