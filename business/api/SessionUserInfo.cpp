/*
 * Converts a SessionUserInfo to and from a QVariantMap through one key table.
 */
#include "business/api/SessionUserInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// "buId" and "organId" differ in case from the "buID" and "organID" that UserInfo uses, so a map
// written by one record does not match those keys in the other.
const RecordKeys<SessionUserInfo> kSessionUserInfoKeys = {
    {"userId", &SessionUserInfo::userId},
    {"buId", &SessionUserInfo::buId},
    {"organId", &SessionUserInfo::organId},
    {"organName", &SessionUserInfo::organName},
    {"organAbbr", &SessionUserInfo::organAbbr},
    {"staffName", &SessionUserInfo::staffName},
    {"nickName", &SessionUserInfo::nickName},
    {"isMain", &SessionUserInfo::isMain},
    {"mode", &SessionUserInfo::mode},
};
} // namespace

QVariantMap SessionUserInfo::toMap() const
{
    return kSessionUserInfoKeys.toMap(*this);
}

void SessionUserInfo::loadMap(const QVariantMap &map)
{
    kSessionUserInfoKeys.load(map, *this);
}
