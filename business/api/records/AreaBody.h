/*
 * Declares an envelope record around a list of AreaInfo, which is empty until filled.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/AreaInfo.h"

#include <QList>
#include <QVariantMap>

struct AreaBody : public IMapConvertible
{
    QList<AreaInfo> areaList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
