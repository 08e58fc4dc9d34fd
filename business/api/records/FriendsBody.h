/*
 * Record that pairs a list of FriendInfo with two counts.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendInfo.h"

#include <QList>
#include <QVariantMap>

struct FriendsBody : public IMapConvertible
{
    /* Stored separately from the list; nothing here ties it to friends.size(). */
    int developedCount = 0;
    int friendsShareCount = 0;
    QList<FriendInfo> friends;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
