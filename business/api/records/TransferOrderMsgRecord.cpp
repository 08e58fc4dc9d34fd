/*
 * Converts one message record to and from a QVariantMap, with one key table for both directions.
 */
#include "business/api/records/TransferOrderMsgRecord.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Each string is the exact key used in the map, whatever its spelling.
const RecordKeys<TransferOrderMsgRecord> kTransferOrderMsgRecordKeys = {
    {QStringLiteral("rownum"), &TransferOrderMsgRecord::rownum},
    {QStringLiteral("ownerId"), &TransferOrderMsgRecord::ownerId},
    {QStringLiteral("buddyId"), &TransferOrderMsgRecord::buddyId},
    {QStringLiteral("direction"), &TransferOrderMsgRecord::direction},
    {QStringLiteral("ts"), &TransferOrderMsgRecord::ts},
    {QStringLiteral("timePeg"), &TransferOrderMsgRecord::timePeg},
    {QStringLiteral("sengderJid"), &TransferOrderMsgRecord::sengderJid},
    {QStringLiteral("senderName"), &TransferOrderMsgRecord::senderName},
    {QStringLiteral("body"), &TransferOrderMsgRecord::body},
};
} // namespace

QVariantMap TransferOrderMsgRecord::toMap() const
{
    return kTransferOrderMsgRecordKeys.toMap(*this);
}

void TransferOrderMsgRecord::loadMap(const QVariantMap &map)
{
    kTransferOrderMsgRecordKeys.load(map, *this);
}
