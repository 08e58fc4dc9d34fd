/*
 * One employee position with its rights texts, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct EmployeeStation : public IMapConvertible
{
    QString rightsName;
    int id = 0;
    int organId = 0;
    QString position;
    QString positionName;
    int isCfg = 0;
    /* Both times are 64-bit and start at 0. */
    qint64 createTime = 0;
    qint64 updateTime = 0;
    QString rights;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
