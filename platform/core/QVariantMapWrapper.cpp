/*
 * Keeps its own copy of a map, so loading entries never alters the map passed in.
 */
#include "platform/core/QVariantMapWrapper.h"

QVariantMapWrapper::QVariantMapWrapper(const QVariantMap &map)
    : m_map(map)
{
}

QVariantMap QVariantMapWrapper::toMap() const
{
    return m_map;
}

void QVariantMapWrapper::loadMap(const QVariantMap &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        m_map.insert(it.key(), it.value());
}
