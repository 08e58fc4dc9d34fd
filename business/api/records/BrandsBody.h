/*
 * Declares an envelope record around a list of BrandsInfo, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/BrandsInfo.h"

#include <QList>
#include <QVariantMap>

struct BrandsBody : public IMapConvertible
{
    QList<BrandsInfo> brandsList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
