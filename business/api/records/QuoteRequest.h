/*
 * Gathers the parts of a quote under one quoUniqSN, to be sent as a single nested map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/QuoteBase.h"
#include "business/api/records/QuoteDetBase.h"
#include "business/api/records/QuoteExtBase.h"

#include <QString>
#include <QVariantMap>

// Only ever sent: loadMap() throws std::logic_error.
struct QuoteRequest : public IMapConvertible
{
    QString quoUniqSN;
    // The parts are held by value, so their complete types must be included above.
    QuoteBase base;
    QuoteExtBase extBase;
    QuoteDetBase detBase;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
