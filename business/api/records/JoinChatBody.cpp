/*
 * Converts a JoinChatBody to and from a QVariantMap through one key table.
 */
#include "business/api/records/JoinChatBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The key applay must keep this exact spelling to match the map.
const RecordKeys<JoinChatBody> kJoinChatBodyKeys = {
    {QStringLiteral("exist"), &JoinChatBody::exist},
    {QStringLiteral("applay"), &JoinChatBody::applay},
};
} // namespace

QVariantMap JoinChatBody::toMap() const
{
    return kJoinChatBodyKeys.toMap(*this);
}

void JoinChatBody::loadMap(const QVariantMap &map)
{
    kJoinChatBodyKeys.load(map, *this);
}
