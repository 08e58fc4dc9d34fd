#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganFriendInfo.h"

#include <QList>
#include <QVariantMap>

// loadMap() reads the list from "list"; toMap() writes it as "organs".
struct OrganListBody : public IMapConvertible
{
    QList<OrganFriendInfo> organs;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
