/*
 * Converts a ReceiverInfo by a table in which one member is read and written under different keys.
 */
#include "business/api/records/ReceiverInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Loading "roomID" = "r1" sets recvRoomID to "r1", which toMap() writes as "recvRoomID". Feeding
// that result back to loadMap() empties the member, because "roomID" is then absent.
const RecordKeys<ReceiverInfo> kReceiverInfoKeys = {
    {QStringLiteral("recvOID"), &ReceiverInfo::recvOID},
    {QStringLiteral("recvOrg"), &ReceiverInfo::recvOrg},
    {QStringLiteral("recvUID"), &ReceiverInfo::recvUID},
    {QStringLiteral("recvName"), &ReceiverInfo::recvName},
    {QStringLiteral("roomID"), &ReceiverInfo::recvRoomID, RecordKey::ReadOnly},
    {QStringLiteral("recvRoomID"), &ReceiverInfo::recvRoomID, RecordKey::WriteOnly},
    {QStringLiteral("sendRoomID"), &ReceiverInfo::sendRoomID},
    {QStringLiteral("quoUnionID"), &ReceiverInfo::quoUnionID},
};
} // namespace

QVariantMap ReceiverInfo::toMap() const
{
    return kReceiverInfoKeys.toMap(*this);
}

void ReceiverInfo::loadMap(const QVariantMap &map)
{
    kReceiverInfoKeys.load(map, *this);
}
