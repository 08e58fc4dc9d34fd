/*
 * Holds the user ids, prompt and 64-bit server time of a service reply.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ServiceRespBody : public IMapConvertible
{
    int userId = 0;
    QString userJId;
    QString prompt;
    qint64 serverTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
