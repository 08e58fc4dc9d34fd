/*
 * Converts an ImBuddy to and from a QVariantMap; both directions go through one key table, so a
 * key is spelled in a single place.
 */
#include "business/api/records/ImBuddy.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The keys mix camel case (imBuddyType), snake case (owner_id) and plain lower case (bjid), and
// each must match the map exactly.
const RecordKeys<ImBuddy> kImBuddyKeys = {
    {QStringLiteral("imBuddyType"), &ImBuddy::imBuddyType},
    {QStringLiteral("owner_id"), &ImBuddy::owner_id},
    {QStringLiteral("buddy_id"), &ImBuddy::buddy_id},
    {QStringLiteral("guid"), &ImBuddy::guid},
    {QStringLiteral("room_jid"), &ImBuddy::room_jid},
    {QStringLiteral("bjid"), &ImBuddy::bjid},
    {QStringLiteral("bname"), &ImBuddy::bname},
    {QStringLiteral("msg"), &ImBuddy::msg},
    {QStringLiteral("ts"), &ImBuddy::ts},
    {QStringLiteral("photo_type"), &ImBuddy::photo_type},
    {QStringLiteral("photo_aliyunkey"), &ImBuddy::photo_aliyunkey},
    {QStringLiteral("join_date"), &ImBuddy::join_date},
    {QStringLiteral("photo_path"), &ImBuddy::photo_path},
};
} // namespace

QVariantMap ImBuddy::toMap() const
{
    return kImBuddyKeys.toMap(*this);
}

void ImBuddy::loadMap(const QVariantMap &map)
{
    kImBuddyKeys.load(map, *this);
}
