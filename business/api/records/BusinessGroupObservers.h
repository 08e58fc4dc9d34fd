/*
 * Declares a plain observer record that converts to and from a QVariantMap.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct BusinessGroupObservers : public IMapConvertible
{
    int userID = 0;
    QString userName;
    QString avatar;
    QString bnsNo;
    QString jid;
    QString nickName;
    /* Text, unlike the int userID above. */
    QString buID;
    int workStatus = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
