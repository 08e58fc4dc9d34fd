#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/SeriesInfo.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct SeriesListBody : public IMapConvertible
{
    QList<SeriesInfo> seriesList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
