/*
 * Converts a ReceiverInfo to and from a QVariantMap, with one member whose key depends on the
 * direction.
 */
#include "business/api/ReceiverInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// recvRoomID needs two rows: loadMap() takes it from "roomID", while toMap() puts it out as
// "recvRoomID".
const RecordKeys<ReceiverInfo> kReceiverInfoKeys = {
    {"recvOID", &ReceiverInfo::recvOID},
    {"recvOrg", &ReceiverInfo::recvOrg},
    {"recvUID", &ReceiverInfo::recvUID},
    {"recvName", &ReceiverInfo::recvName},
    {"roomID", &ReceiverInfo::recvRoomID, RecordKey::ReadOnly},
    {"recvRoomID", &ReceiverInfo::recvRoomID, RecordKey::WriteOnly},
    {"sendRoomID", &ReceiverInfo::sendRoomID},
    {"quoUnionID", &ReceiverInfo::quoUnionID},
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
