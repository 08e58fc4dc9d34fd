#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/GCategoryInfo.h"

#include <QList>
#include <QVariantMap>

// Only ever read from a reply: toMap() throws std::logic_error.
struct GCategoryListBody : public IMapConvertible
{
    QList<GCategoryInfo> gcategoryList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
