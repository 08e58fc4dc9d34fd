/*
 * Wrapper record around one list of CollectOrganInfo values, which it holds by value.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/CollectOrganInfo.h"

#include <QList>
#include <QVariantMap>

struct CollectOrganBody : public IMapConvertible
{
    QList<CollectOrganInfo> organCollectList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
