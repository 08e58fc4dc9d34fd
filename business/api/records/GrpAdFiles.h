/*
 * Value record for one single file of an ad, despite the plural name; adId holds an ad's id.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GrpAdFiles : public IMapConvertible
{
    int id = 0;
    int adId = 0;
    QString fileName;
    QString fileUrl;
    int fileSize = 0;
    QString fileType;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
