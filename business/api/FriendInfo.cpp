/*
 * Converts the record to and from a QVariantMap through one key table that serves both methods.
 */
#include "business/api/FriendInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Extends the key set of FFriend with fields such as memberID and isShare. The capitalisation is
// mixed within the table: unionOrganID, shareOrganID and memberID end in ID, but salesUserId ends
// in Id. The lookup is case-sensitive, so keep each as written.
const RecordKeys<FriendInfo> kFriendInfoKeys = {
    {"name", &FriendInfo::name},
    {"id", &FriendInfo::id},
    {"unionID", &FriendInfo::unionID},
    {"type", &FriendInfo::type},
    {"logoPath", &FriendInfo::logoPath},
    {"py", &FriendInfo::py},
    {"unionName", &FriendInfo::unionName},
    {"unionType", &FriendInfo::unionType},
    {"unionOrganID", &FriendInfo::unionOrganID},
    {"mark", &FriendInfo::mark},
    {"organAbbr", &FriendInfo::organAbbr},
    {"isFixed", &FriendInfo::isFixed},
    {"isShare", &FriendInfo::isShare},
    {"shareOrganID", &FriendInfo::shareOrganID},
    {"shareOrganName", &FriendInfo::shareOrganName},
    {"province", &FriendInfo::province},
    {"city", &FriendInfo::city},
    {"memberID", &FriendInfo::memberID},
    {"users", &FriendInfo::users},
    {"organTypes", &FriendInfo::organTypes},
    {"isCertified", &FriendInfo::isCertified},
    {"salesManName", &FriendInfo::salesManName},
    {"salesUserId", &FriendInfo::salesUserId},
    {"strictSelection", &FriendInfo::strictSelection},
    {"mode", &FriendInfo::mode},
};
} // namespace

QVariantMap FriendInfo::toMap() const
{
    return kFriendInfoKeys.toMap(*this);
}

void FriendInfo::loadMap(const QVariantMap &map)
{
    kFriendInfoKeys.load(map, *this);
}
