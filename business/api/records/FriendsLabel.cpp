/*
 * Converts FriendsLabel to and from a QVariantMap through a single key table used by both methods.
 */
#include "business/api/records/FriendsLabel.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "id" and "labelID" fill separate members, as do "organID" and "friendOrganID"; swapping two
// rows' pointers would still compile because the types match.
const RecordKeys<FriendsLabel> kFriendsLabelKeys = {
    {QStringLiteral("id"), &FriendsLabel::id},
    {QStringLiteral("organID"), &FriendsLabel::organID},
    {QStringLiteral("friendOrganID"), &FriendsLabel::friendOrganID},
    {QStringLiteral("labelID"), &FriendsLabel::labelID},
    {QStringLiteral("labelName"), &FriendsLabel::labelName},
    {QStringLiteral("labelType"), &FriendsLabel::labelType},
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
