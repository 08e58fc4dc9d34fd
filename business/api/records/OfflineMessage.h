/*
 * Holds one text with a count, a room name and a time; OfflineMessageBody collects these.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OfflineMessage : public IMapConvertible
{
    QString body;
    int count = 0;
    QString roomName;
    qint64 timestamp = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
