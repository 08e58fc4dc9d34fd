/*
 * Holds one LocationCity record, the element type of LocationCityBody's list, with place ids as
 * ints beside their names as text.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct LocationCity : public IMapConvertible
{
    int id = 0;
    QString autoName;
    QString phone;
    int provinceID = 0;
    QString province;
    int cityID = 0;
    QString city;
    int areaID = 0;
    QString area;
    QString adress;
    QString introduce;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
