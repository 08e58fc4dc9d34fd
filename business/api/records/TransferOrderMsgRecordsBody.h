/*
 * Declares the record that wraps a list of TransferOrderMsgRecord.
 */
#pragma once

#include "platform/core/IMapConvertible.h"
#include "business/api/records/TransferOrderMsgRecord.h"

#include <QList>
#include <QVariantMap>

struct TransferOrderMsgRecordsBody : public IMapConvertible
{
    /* Empty until loadMap() or the caller fills it. */
    QList<TransferOrderMsgRecord> msgList;

    QVariantMap toMap() const override;
    void loadMap(const QVariantMap &map) override;
};
