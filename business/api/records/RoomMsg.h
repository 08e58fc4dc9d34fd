/*
 * Holds one message of a room, with its sender and times, for RoomMsgsBody's list.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct RoomMsg : public IMapConvertible
{
    QString rownum;
    QString roomName;
    QString ts;
    /* Converted as a 64-bit number, unlike ts, which stays text. */
    qint64 timestamp = 0;
    QString sengderJid;
    QString senderNickName;
    QString body;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
