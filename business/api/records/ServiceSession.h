/*
 * Holds one service session's names, ids and last message times, as an element of
 * ServiceSessionListBody.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ServiceSession : public IMapConvertible
{
    QString nickName;
    QString organAbbr;
    QString grpName;
    int id = 0;
    QString roomId;
    int organId = 0;
    int userId = 0;
    int csUId = 0;
    int lastCsUId = 0;
    /* Both times are 64 bits wide and become 0 when their key is missing on loading. */
    qint64 userLastMsgTime = 0;
    qint64 csLastMsgTime = 0;
    int isSelf = 0;
    int grpID = 0;
    QString buID;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
