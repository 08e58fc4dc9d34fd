/*
 * Converts a summary of a friend organisation to and from a flat map. Both methods go through one
 * table, so a renamed key affects writing and reading together.
 */
#include "business/api/records/OrganFriendInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The rows status and statusName are independent, as are indId and indName: setting the number
// leaves the text as it was, so code that changes one has to change the other itself.
const RecordKeys<OrganFriendInfo> kOrganFriendInfoKeys = {
    {QStringLiteral("organID"), &OrganFriendInfo::organID},
    {QStringLiteral("organName"), &OrganFriendInfo::organName},
    {QStringLiteral("abbr"), &OrganFriendInfo::abbr},
    {QStringLiteral("logoPath"), &OrganFriendInfo::logoPath},
    {QStringLiteral("phone"), &OrganFriendInfo::phone},
    {QStringLiteral("organTypes"), &OrganFriendInfo::organTypes},
    {QStringLiteral("isCertified"), &OrganFriendInfo::isCertified},
    {QStringLiteral("status"), &OrganFriendInfo::status},
    {QStringLiteral("statusName"), &OrganFriendInfo::statusName},
    {QStringLiteral("strictSelection"), &OrganFriendInfo::strictSelection},
    {QStringLiteral("mode"), &OrganFriendInfo::mode},
    {QStringLiteral("indId"), &OrganFriendInfo::indId},
    {QStringLiteral("indName"), &OrganFriendInfo::indName},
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
