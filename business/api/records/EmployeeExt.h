/*
 * One employee as plain values, convertible to and from a map. Flags and states are integers that
 * start at 0, not bools.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct EmployeeExt : public IMapConvertible
{
    int id = 0;
    int organId = 0;
    int userId = 0;
    QString bindPhone;
    QString nickName;
    QString position;
    QString staffName;
    int isMain = 0;
    QString buId;
    QString jid;
    QString positionName;
    QString sdesc;
    int isOnline = 0;
    int workStatus = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
