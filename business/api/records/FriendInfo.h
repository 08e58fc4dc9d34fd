/*
 * Value record for one friend entry: names, numeric ids, flags, share details and a nested user
 * list, convertible to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FriendUser.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct FriendInfo : public IMapConvertible
{
    QString name;
    /* With a default of 0, a field that was never loaded looks the same as one loaded as 0. */
    int id = 0;
    int unionID = 0;
    int type = 0;
    QString logoPath;
    QString py;
    QString unionName;
    QString unionType;
    int unionOrganID = 0;
    QString mark;
    QString organAbbr;
    int isFixed = 0;
    int isShare = 0;
    int shareOrganID = 0;
    QString shareOrganName;
    int province = 0;
    int city = 0;
    int memberID = 0;
    /* Nested records, each with its own map conversion. */
    QList<FriendUser> users;
    QString organTypes;
    int isCertified = 0;
    QString salesManName;
    int salesUserId = 0;
    int strictSelection = 0;
    int mode = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
