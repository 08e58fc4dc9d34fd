/*
 * Holds a session user's ids, organ and names, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct SessionUserInfo : public IMapConvertible
{
    int userId = 0;
    QString buId;
    int organId = 0;
    QString organName;
    QString organAbbr;
    QString staffName;
    QString nickName;
    /* Kept as an int, so toMap() writes a number, not a boolean. */
    int isMain = 0;
    int mode = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
