/*
 * Carries a list of FFriend records under the key friends, both ways.
 */
#include "business/api/records/FFriendsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Each friend in turn contains its own user list.
const RecordKeys<FFriendsBody> kFFriendsBodyKeys = {
    {QStringLiteral("friends"), &FFriendsBody::friends},
};
} // namespace

QVariantMap FFriendsBody::toMap() const
{
    return kFFriendsBodyKeys.toMap(*this);
}

void FFriendsBody::loadMap(const QVariantMap &map)
{
    kFFriendsBodyKeys.load(map, *this);
}
