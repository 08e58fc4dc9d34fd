/*
 * Holds one message with its sender, text and time values, as listed in MsgRecordsBody.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct MsgRecord : public IMapConvertible
{
    /* Text, unlike the numeric timePeg below. */
    QString ts;
    qint64 timePeg = 0;
    QString sengderJid;
    QString senderName;
    QString body;
    QString type;
    QString roommates;
    QString readmates;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
