/*
 * Converts the user data of a session to and from a map by its key table.
 */
#include "business/api/records/SessionUserInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "buId" is spelled here with a small d, unlike the "buID" of ServiceSession; lookups are
// case-sensitive, so the two are not interchangeable.
const RecordKeys<SessionUserInfo> kSessionUserInfoKeys = {
    {QStringLiteral("userId"), &SessionUserInfo::userId},
    {QStringLiteral("buId"), &SessionUserInfo::buId},
    {QStringLiteral("organId"), &SessionUserInfo::organId},
    {QStringLiteral("organName"), &SessionUserInfo::organName},
    {QStringLiteral("organAbbr"), &SessionUserInfo::organAbbr},
    {QStringLiteral("staffName"), &SessionUserInfo::staffName},
    {QStringLiteral("nickName"), &SessionUserInfo::nickName},
    {QStringLiteral("isMain"), &SessionUserInfo::isMain},
    {QStringLiteral("mode"), &SessionUserInfo::mode},
};
} // namespace

QVariantMap SessionUserInfo::toMap() const
{
    return kSessionUserInfoKeys.toMap(*this);
}

void SessionUserInfo::loadMap(const QVariantMap &map)
{
    // Values absent from the map are reset, so a partial map cannot be used to update a few
    // members.
    kSessionUserInfoKeys.load(map, *this);
}
