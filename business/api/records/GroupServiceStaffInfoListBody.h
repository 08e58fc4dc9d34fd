/*
 * Wrapper record for a list of GroupServiceStaffInfo, converted through a key table shared with
 * other types.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GroupServiceStaffInfo.h"

#include <QList>
#include <QVariantMap>

struct GroupServiceStaffInfoListBody : public IMapConvertible
{
    QList<GroupServiceStaffInfo> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
