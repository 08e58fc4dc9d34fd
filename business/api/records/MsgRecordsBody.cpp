/*
 * Converts a room's identifier and its messages to and from a map; the keys inside a message are
 * defined in MsgRecord.cpp.
 */
#include "business/api/records/MsgRecordsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<MsgRecordsBody> kMsgRecordsBodyKeys = {
    {QStringLiteral("roomId"), &MsgRecordsBody::roomId},
    {QStringLiteral("msgList"), &MsgRecordsBody::msgList},
};
} // namespace

QVariantMap MsgRecordsBody::toMap() const
{
    return kMsgRecordsBodyKeys.toMap(*this);
}

void MsgRecordsBody::loadMap(const QVariantMap &map)
{
    kMsgRecordsBodyKeys.load(map, *this);
}
