/*
 * Groups two label lists of different element types in one record, so that a single map can carry
 * both.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendsLabel.h"
#include "business/api/records/OrganLabelExt.h"

#include <QList>
#include <QVariantMap>

struct OrganLabelExtBody : public IMapConvertible
{
    QList<OrganLabelExt> organLabel;
    QList<FriendsLabel> friendsLabel;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
