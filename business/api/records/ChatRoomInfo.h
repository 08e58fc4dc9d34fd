/*
 * Plain values of one chat room, with conversion to and from a map.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct ChatRoomInfo : public IMapConvertible
{
    QString grpAbbr;
    int self = 0;
    QString roomId;
    int type = 0;
    QString domains;
    QString title;
    QString info;
    QString createBuId;
    /* 64 bits wide, so values above 2147483647 fit. */
    qint64 createTime = 0;
    int isClose = 0;
    int grpId = 0;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
