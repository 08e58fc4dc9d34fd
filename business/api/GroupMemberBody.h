/*
 * Declares a map-convertible record that holds its two lists by value, so both start out empty.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/FriendInfo.h"
#include "business/api/GroupMemberLable.h"

#include <QList>
#include <QVariantMap>

struct GroupMemberBody : public IMapConvertible
{
    QList<FriendInfo> organs;
    QList<GroupMemberLable> labels;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
