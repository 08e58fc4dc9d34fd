/*
 * Converts GroupChat to and from a QVariantMap, placing its single nested record under the key
 * "info".
 */
#include "business/api/records/GroupChat.h"

#include "business/api/records/RecordKeys_p.h"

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
