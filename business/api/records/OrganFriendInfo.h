/*
 * Holds a short description of one organisation with its contact data and status, convertible to
 * and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct OrganFriendInfo : public IMapConvertible
{
    int organID = 0;
    QString organName;
    QString abbr;
    QString logoPath;
    QString phone;
    QString organTypes;
    /* An int, so it can hold more than yes or no. */
    int isCertified = 0;
    int status = 0;
    QString statusName;
    int strictSelection = 0;
    int mode = 0;
    int indId = 0;
    QString indName;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
