/*
 * Converts the record to and from a QVariantMap through one key table; organID and friendOrganID
 * are distinct keys bound to distinct members, as are labelID and id.
 */
#include "business/api/FriendsLabel.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<FriendsLabel> kFriendsLabelKeys = {
    {"id", &FriendsLabel::id},
    {"organID", &FriendsLabel::organID},
    {"friendOrganID", &FriendsLabel::friendOrganID},
    {"labelID", &FriendsLabel::labelID},
    {"labelName", &FriendsLabel::labelName},
    {"labelType", &FriendsLabel::labelType},
};
} // namespace

QVariantMap FriendsLabel::toMap() const
{
    return kFriendsLabelKeys.toMap(*this);
}

void FriendsLabel::loadMap(const QVariantMap &map)
{
    kFriendsLabelKeys.load(map, *this);
}
