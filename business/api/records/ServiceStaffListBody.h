#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ServiceStaffInfo.h"

#include <QList>
#include <QVariantMap>

/* Wraps ServiceStaffInfo records under the member name list, which the shared key table requires. */
struct ServiceStaffListBody : public IMapConvertible
{
    QList<ServiceStaffInfo> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
