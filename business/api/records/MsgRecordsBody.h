/*
 * Pairs one room identifier with a list of messages, as MsgRecord itself has no room field.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/MsgRecord.h"

#include <QList>
#include <QString>
#include <QVariantMap>

struct MsgRecordsBody : public IMapConvertible
{
    QString roomId;
    QList<MsgRecord> msgList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
