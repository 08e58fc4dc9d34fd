/*
 * Declares the request that bundles quoUniqSN with three record parts. The parts are held by
 * value, so none can be null and each lives as long as the request.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/QuoteBase.h"
#include "business/api/QuoteDetBase.h"
#include "business/api/QuoteExtBase.h"

#include <QString>
#include <QVariantMap>

// Only ever sent: loadMap() throws std::logic_error.
struct QuoteRequest : public IMapConvertible
{
    QString quoUniqSN;
    QuoteBase base;
    QuoteExtBase extBase;
    QuoteDetBase detBase;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
