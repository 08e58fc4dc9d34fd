/*
 * Value record for one service staff member, with names, several ids and a creation time.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct GroupServiceStaffInfo : public IMapConvertible
{
    QString staffName;
    QString nickName;
    int id = 0;
    int grpId = 0;
    int isParty = 0;
    int organId = 0;
    int employeeId = 0;
    int userId = 0;
    /* Text, unlike the numeric ids around it. */
    QString jid;
    qint64 createTime = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
