#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/ServiceSession.h"

#include <QList>
#include <QVariantMap>

/* Wraps ServiceSession records; the member must be named list, because the shared table refers to
   &T::list. */
struct ServiceSessionListBody : public IMapConvertible
{
    QList<ServiceSession> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
