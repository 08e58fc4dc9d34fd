/*
 * Passes the record through one key table to build a QVariantMap or to load from one.
 */
#include "business/api/FriendRequest.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys organTypes, isCertified, strictSelection, mode and organAbbr are spelled as in
// FriendInfo, but objectID and objectName have no counterpart there.
const RecordKeys<FriendRequest> kFriendRequestKeys = {
    {"id", &FriendRequest::id},
    {"objectID", &FriendRequest::objectID},
    {"objectName", &FriendRequest::objectName},
    {"status", &FriendRequest::status},
    {"logoPath", &FriendRequest::logoPath},
    {"createTime", &FriendRequest::createTime},
    {"mark", &FriendRequest::mark},
    {"type", &FriendRequest::type},
    {"tradeRelation", &FriendRequest::tradeRelation},
    {"organTypes", &FriendRequest::organTypes},
    {"isCertified", &FriendRequest::isCertified},
    {"strictSelection", &FriendRequest::strictSelection},
    {"mode", &FriendRequest::mode},
    {"organAbbr", &FriendRequest::organAbbr},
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
