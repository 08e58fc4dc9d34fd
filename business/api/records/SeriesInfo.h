/*
 * Holds one series' names, ids and sort number, as an element of SeriesListBody.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct SeriesInfo : public IMapConvertible
{
    QString ename;
    int makeID = 0;
    QString name;
    int seriesid = 0;
    int sort = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
