/*
 * Holds one chat member as a flat record that converts to and from a QVariantMap. The integers
 * have initializers, so a default-built member reads as 0 and empty text.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ChatMemberInfo : public IMapConvertible
{
    QString bindPhone;
    QString buId;
    int userId = 0;
    int organId = 0;
    QString organName;
    QString organAbbr;
    QString staffName;
    QString nickName;
    int isMain = 0;
    int mode = 0;
    int strictSelection = 0;
    int isDomains = 0;
    QString grpIds;
    int index = 0;
    int identity = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
