/*
 * Describes one picture by two numbers, a path and several texts, convertible to and from a
 * QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct PicInfo : public IMapConvertible
{
    QString caption;
    int picId = 0;
    QString picName;
    int picNo = 0;
    QString picPath;
    QString title;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
