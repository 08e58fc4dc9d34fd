#pragma once

#include "platform/core/IMapConvertible.h"

#include <QVariantMap>

// A plain map seen through the map interface.
class QVariantMapWrapper : public IMapConvertible
{
public:
    QVariantMapWrapper() = default;
    QVariantMapWrapper(const QVariantMap &map);

    QVariantMap toMap() const override;
    // Adds or replaces the given entries; entries under other keys stay.
    void loadMap(const QVariantMap &map) override;

private:
    QVariantMap m_map;
};
