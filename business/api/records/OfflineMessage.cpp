/*
 * Converts an offline message entry to and from a map. The count and timestamp travel beside the
 * text and room name in one flat map, with no nested records.
 */
#include "business/api/records/OfflineMessage.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OfflineMessage> kOfflineMessageKeys = {
    {QStringLiteral("body"), &OfflineMessage::body},
    {QStringLiteral("count"), &OfflineMessage::count},
    {QStringLiteral("roomName"), &OfflineMessage::roomName},
    {QStringLiteral("timestamp"), &OfflineMessage::timestamp},
};
} // namespace

QVariantMap OfflineMessage::toMap() const
{
    return kOfflineMessageKeys.toMap(*this);
}

void OfflineMessage::loadMap(const QVariantMap &map)
{
    kOfflineMessageKeys.load(map, *this);
}
