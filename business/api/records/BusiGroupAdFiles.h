#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// fileSize is read as a whole number and held as a double.
struct BusiGroupAdFiles : public IMapConvertible
{
    int id = 0;
    int adId = 0;
    QString fileName;
    QString fileUrl;
    double fileSize = 0.0;
    QString fileType;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
