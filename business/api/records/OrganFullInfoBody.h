/*
 * Combines one organ record with two plain numbers, a label list and a group record, so that one
 * QVariantMap conversion covers them together.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendsLabel.h"
#include "business/api/records/OrganGroupInfo.h"
#include "business/api/records/OrganInfo.h"

#include <QList>
#include <QVariantMap>

struct OrganFullInfoBody : public IMapConvertible
{
    OrganInfo organ;
    int ascore = 0;
    int isOrganFriends = 0;
    QList<FriendsLabel> friendsLabel;
    OrganGroupInfo organGroupInfo;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
