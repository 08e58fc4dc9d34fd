/*
 * Pairs a 64-bit excelid with a goods code, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ErrCode : public IMapConvertible
{
    qint64 excelid = 0;
    QString goodSysCode;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
