/*
 * Envelope record whose only data is a list of OrganGroups, each of which holds its own FriendInfo
 * list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OrganGroups.h"

#include <QList>
#include <QVariantMap>

struct OrganGroupsBody : public IMapConvertible
{
    QList<OrganGroups> organGroups;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
