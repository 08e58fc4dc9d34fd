/*
 * Moves one message record to and from a QVariantMap through a single key table, so writing and
 * reading cannot drift apart.
 */
#include "business/api/MsgRecord.h"

#include "business/api/RecordKeys_p.h"

namespace {
// A key string is part of the map format, sengderJid included, so respelling one changes both
// directions.
const RecordKeys<MsgRecord> kMsgRecordKeys = {
    {"ts", &MsgRecord::ts},
    {"timePeg", &MsgRecord::timePeg},
    {"sengderJid", &MsgRecord::sengderJid},
    {"senderName", &MsgRecord::senderName},
    {"body", &MsgRecord::body},
    {"type", &MsgRecord::type},
    {"roommates", &MsgRecord::roommates},
    {"readmates", &MsgRecord::readmates},
};
} // namespace

QVariantMap MsgRecord::toMap() const
{
    return kMsgRecordKeys.toMap(*this);
}

void MsgRecord::loadMap(const QVariantMap &map)
{
    kMsgRecordKeys.load(map, *this);
}
