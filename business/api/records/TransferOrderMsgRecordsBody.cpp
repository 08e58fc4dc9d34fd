/*
 * Converts a list of message records to and from a map with a single key.
 */
#include "business/api/records/TransferOrderMsgRecordsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key is "msgList", so the generic list table used by ShortcutMenusBody does not fit here.
const RecordKeys<TransferOrderMsgRecordsBody> kTransferOrderMsgRecordsBodyKeys = {
    {QStringLiteral("msgList"), &TransferOrderMsgRecordsBody::msgList},
};
} // namespace

QVariantMap TransferOrderMsgRecordsBody::toMap() const
{
    return kTransferOrderMsgRecordsBodyKeys.toMap(*this);
}

void TransferOrderMsgRecordsBody::loadMap(const QVariantMap &map)
{
    kTransferOrderMsgRecordsBodyKeys.load(map, *this);
}
