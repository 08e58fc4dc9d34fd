/*
 * Record combining two independent lists, organs and labels; nothing here links an entry in one to
 * the other.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendInfo.h"
#include "business/api/records/GroupMemberLable.h"

#include <QList>
#include <QVariantMap>

struct GroupMemberBody : public IMapConvertible
{
    QList<FriendInfo> organs;
    QList<GroupMemberLable> labels;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
