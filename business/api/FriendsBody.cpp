/*
 * Converts two counts and the friends list through one table; the counts are separate fields, not
 * computed here from the list.
 */
#include "business/api/FriendsBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<FriendsBody> kFriendsBodyKeys = {
    {"developedCount", &FriendsBody::developedCount},
    {"friendsShareCount", &FriendsBody::friendsShareCount},
    {"friends", &FriendsBody::friends},
};
} // namespace

QVariantMap FriendsBody::toMap() const
{
    return kFriendsBodyKeys.toMap(*this);
}

void FriendsBody::loadMap(const QVariantMap &map)
{
    kFriendsBodyKeys.load(map, *this);
}
