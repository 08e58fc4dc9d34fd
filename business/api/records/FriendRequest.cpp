/*
 * Converts a FriendRequest to and from a QVariantMap. Both directions go through one table that
 * pairs a string key with a member pointer, so toMap() and loadMap() cannot drift apart in their
 * key names.
 */
#include "business/api/records/FriendRequest.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A new field in the struct takes part in conversion only once it has a row here. Keys are matched
// as exact strings, so "objectID" and "objectId" would be different entries.
const RecordKeys<FriendRequest> kFriendRequestKeys = {
    {QStringLiteral("id"), &FriendRequest::id},
    {QStringLiteral("objectID"), &FriendRequest::objectID},
    {QStringLiteral("objectName"), &FriendRequest::objectName},
    {QStringLiteral("status"), &FriendRequest::status},
    {QStringLiteral("logoPath"), &FriendRequest::logoPath},
    {QStringLiteral("createTime"), &FriendRequest::createTime},
    {QStringLiteral("mark"), &FriendRequest::mark},
    {QStringLiteral("type"), &FriendRequest::type},
    {QStringLiteral("tradeRelation"), &FriendRequest::tradeRelation},
    {QStringLiteral("organTypes"), &FriendRequest::organTypes},
    {QStringLiteral("isCertified"), &FriendRequest::isCertified},
    {QStringLiteral("strictSelection"), &FriendRequest::strictSelection},
    {QStringLiteral("mode"), &FriendRequest::mode},
    {QStringLiteral("organAbbr"), &FriendRequest::organAbbr},
};
} // namespace

QVariantMap FriendRequest::toMap() const
{
    return kFriendRequestKeys.toMap(*this);
}

void FriendRequest::loadMap(const QVariantMap &map)
{
    kFriendRequestKeys.load(map, *this);
}
