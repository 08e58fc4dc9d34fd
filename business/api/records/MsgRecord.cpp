/*
 * Moves one message between its struct form and a QVariantMap, both methods going through the same
 * key table.
 */
#include "business/api/records/MsgRecord.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The string sengderJid has to match the maps exactly as spelled; renaming the member would not
// change it, since key and pointer are written separately.
const RecordKeys<MsgRecord> kMsgRecordKeys = {
    {QStringLiteral("ts"), &MsgRecord::ts},
    {QStringLiteral("timePeg"), &MsgRecord::timePeg},
    {QStringLiteral("sengderJid"), &MsgRecord::sengderJid},
    {QStringLiteral("senderName"), &MsgRecord::senderName},
    {QStringLiteral("body"), &MsgRecord::body},
    {QStringLiteral("type"), &MsgRecord::type},
    {QStringLiteral("roommates"), &MsgRecord::roommates},
    {QStringLiteral("readmates"), &MsgRecord::readmates},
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
