#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/SessionItem.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct SessionListBody : public IMapConvertible
{
    QList<SessionItem> sessionInfoList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
