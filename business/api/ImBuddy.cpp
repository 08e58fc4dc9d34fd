/*
 * Converts ImBuddy to and from a map through one table of keys and member pointers.
 */
#include "business/api/ImBuddy.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Key styles are mixed, as in imBuddyType next to owner_id; evening them out would change the map
// format in both directions.
const RecordKeys<ImBuddy> kImBuddyKeys = {
    {"imBuddyType", &ImBuddy::imBuddyType},
    {"owner_id", &ImBuddy::owner_id},
    {"buddy_id", &ImBuddy::buddy_id},
    {"guid", &ImBuddy::guid},
    {"room_jid", &ImBuddy::room_jid},
    {"bjid", &ImBuddy::bjid},
    {"bname", &ImBuddy::bname},
    {"msg", &ImBuddy::msg},
    {"ts", &ImBuddy::ts},
    {"photo_type", &ImBuddy::photo_type},
    {"photo_aliyunkey", &ImBuddy::photo_aliyunkey},
    {"join_date", &ImBuddy::join_date},
    {"photo_path", &ImBuddy::photo_path},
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
