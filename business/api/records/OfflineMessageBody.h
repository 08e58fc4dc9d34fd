/*
 * Wraps a list of OfflineMessage records so that they convert together as one map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/OfflineMessage.h"

#include <QList>
#include <QVariantMap>

struct OfflineMessageBody : public IMapConvertible
{
    QList<OfflineMessage> list;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
