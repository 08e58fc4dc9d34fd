/*
 * Wrapper record whose whole content is a list of OrganFriendInfo entries, convertible to and from
 * a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganFriendInfo.h"

#include <QList>
#include <QVariantMap>

struct FriendListBody : public IMapConvertible
{
    QList<OrganFriendInfo> mobileInfo;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
