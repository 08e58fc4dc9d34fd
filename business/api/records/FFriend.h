/*
 * One friend entry that holds its users by value, convertible to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/FUser.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// organAbbr is read from the reply but never written back.
struct FFriend : public IMapConvertible
{
    QString name;
    // Lost when the record is copied by way of toMap() and loadMap().
    QString organAbbr;
    int id = 0;
    int unionID = 0;
    int type = 0;
    QString logoPath;
    QString py;
    QString unionName;
    QString unionType;
    QString mark;
    QList<FUser> users;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
