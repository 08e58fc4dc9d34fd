/*
 * Converts a TransferOrderMsgRecord to and from a QVariantMap through one key table.
 */
#include "business/api/TransferOrderMsgRecord.h"

#include "business/api/RecordKeys_p.h"

namespace {
// "ts" and "timePeg" are separate values, and direction is carried as it is rather than worked out
// from ownerId and buddyId. A change to one leaves the others alone.
const RecordKeys<TransferOrderMsgRecord> kTransferOrderMsgRecordKeys = {
    {"rownum", &TransferOrderMsgRecord::rownum},
    {"ownerId", &TransferOrderMsgRecord::ownerId},
    {"buddyId", &TransferOrderMsgRecord::buddyId},
    {"direction", &TransferOrderMsgRecord::direction},
    {"ts", &TransferOrderMsgRecord::ts},
    {"timePeg", &TransferOrderMsgRecord::timePeg},
    {"sengderJid", &TransferOrderMsgRecord::sengderJid},
    {"senderName", &TransferOrderMsgRecord::senderName},
    {"body", &TransferOrderMsgRecord::body},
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
