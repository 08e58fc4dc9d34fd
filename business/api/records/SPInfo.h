/*
 * Holds two numeric ids and four texts of one SPInfo, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct SPInfo : public IMapConvertible
{
    int spOID = 0;
    int spUID = 0;
    QString spBUID;
    QString spAbbr;
    QString spOrg;
    QString spName;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
