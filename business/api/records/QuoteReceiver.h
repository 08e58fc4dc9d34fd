/*
 * Ties a numeric recvUID to the quoUniqSN text of a quote, convertible both ways.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct QuoteReceiver : public IMapConvertible
{
    int recvUID = 0;
    QString quoUniqSN;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
