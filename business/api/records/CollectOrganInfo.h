/*
 * One collected organ entry as plain values, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct CollectOrganInfo : public IMapConvertible
{
    int id = 0;
    int userId = 0;
    int organId = 0;
    int collectOrgId = 0;
    /* Kept as text here, while ChatRoomInfo holds its createTime as a 64-bit integer. */
    QString createTime;
    QString remark;
    QString organName;
    int cityId = 0;
    QString className;
    QString cityName;
    QString scope;
    QString keyword;
    int mode = 0;
    int strictSelection = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
