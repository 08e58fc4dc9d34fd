/*
 * Converts one organ friend entry to and from a QVariantMap by way of a shared key table.
 */
#include "business/api/OrganFriendInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys here are abbr and phone, whereas OrganInfo uses organAbbr and telephone, so a map
// written for one record does not supply these fields to the other.
const RecordKeys<OrganFriendInfo> kOrganFriendInfoKeys = {
    {"organID", &OrganFriendInfo::organID},
    {"organName", &OrganFriendInfo::organName},
    {"abbr", &OrganFriendInfo::abbr},
    {"logoPath", &OrganFriendInfo::logoPath},
    {"phone", &OrganFriendInfo::phone},
    {"organTypes", &OrganFriendInfo::organTypes},
    {"isCertified", &OrganFriendInfo::isCertified},
    {"status", &OrganFriendInfo::status},
    {"statusName", &OrganFriendInfo::statusName},
    {"strictSelection", &OrganFriendInfo::strictSelection},
    {"mode", &OrganFriendInfo::mode},
    {"indId", &OrganFriendInfo::indId},
    {"indName", &OrganFriendInfo::indName},
};
} // namespace

QVariantMap OrganFriendInfo::toMap() const
{
    return kOrganFriendInfoKeys.toMap(*this);
}

void OrganFriendInfo::loadMap(const QVariantMap &map)
{
    kOrganFriendInfoKeys.load(map, *this);
}
