/*
 * Holds one maker with its nested list of series and converts itself through the IMapConvertible
 * interface.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/SeriesInfo.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct MakerInfo : public IMapConvertible
{
    QString eName;
    int brandID = 0;
    QString carLogo;
    /* A member apart from eName, mapped under its own key. */
    QString ename;
    int makeID = 0;
    QString name;
    QString pyf;
    QList<SeriesInfo> seriesList;
    int status = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
