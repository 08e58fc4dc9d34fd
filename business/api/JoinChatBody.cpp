/*
 * Converts JoinChatBody to and from a map through one table.
 */
#include "business/api/JoinChatBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The key applay is matched exactly as spelled here.
const RecordKeys<JoinChatBody> kJoinChatBodyKeys = {
    {"exist", &JoinChatBody::exist},
    {"applay", &JoinChatBody::applay},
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
