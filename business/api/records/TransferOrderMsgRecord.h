/*
 * Declares one message of a transfer order as a flat record.
 */
#pragma once

#include "platform/core/IMapConvertible.h"

#include <QString>
#include <QVariantMap>

struct TransferOrderMsgRecord : public IMapConvertible
{
    QString rownum;
    QString ownerId;
    QString buddyId;
    QString direction;
    QString ts;
    /* The one numeric field; rownum and ts are text, so comparing those sorts by characters. */
    qint64 timePeg = 0;
    QString sengderJid;
    QString senderName;
    QString body;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
