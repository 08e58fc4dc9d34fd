/*
 * Moves the info member to and from a map through a one-row table used by both directions.
 */
#include "business/api/GroupChat.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<GroupChat> kGroupChatKeys = {
    {QStringLiteral("info"), &GroupChat::info},
};
} // namespace

QVariantMap GroupChat::toMap() const
{
    return kGroupChatKeys.toMap(*this);
}

void GroupChat::loadMap(const QVariantMap &map)
{
    kGroupChatKeys.load(map, *this);
}
