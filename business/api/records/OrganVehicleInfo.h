#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

// The three ids are numbers on the wire and decimal texts here: a missing or
// non-numeric id reads as "0".
struct OrganVehicleInfo : public IMapConvertible
{
    int id = 0;
    int organID = 0;
    QString brandID;
    QString brandName;
    QString makeID;
    QString makeName;
    QString seriesID;
    QString seriesName;
    int createUID = 0;
    qint64 createTime = 0;
    int updateUID = 0;
    qint64 updateTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
