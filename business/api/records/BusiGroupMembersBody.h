/*
 * Declares an envelope record around a list of BusiGroupMembers, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BusiGroupMembers.h"

#include <QList>
#include <QVariantMap>

struct BusiGroupMembersBody : public IMapConvertible
{
    QList<BusiGroupMembers> grpMembers;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
