/*
 * Converts a detailed friend record to and from a QVariantMap, with one key table behind both
 * methods.
 */
#include "business/api/records/FriendInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// unionID, unionOrganID and shareOrganID end in ID, but salesUserId ends in Id. The lookup is
// case-sensitive, so salesUserID would not be found. No row has a flag: organAbbr, which FFriend
// only reads, is written here too.
const RecordKeys<FriendInfo> kFriendInfoKeys = {
    {QStringLiteral("name"), &FriendInfo::name},
    {QStringLiteral("id"), &FriendInfo::id},
    {QStringLiteral("unionID"), &FriendInfo::unionID},
    {QStringLiteral("type"), &FriendInfo::type},
    {QStringLiteral("logoPath"), &FriendInfo::logoPath},
    {QStringLiteral("py"), &FriendInfo::py},
    {QStringLiteral("unionName"), &FriendInfo::unionName},
    {QStringLiteral("unionType"), &FriendInfo::unionType},
    {QStringLiteral("unionOrganID"), &FriendInfo::unionOrganID},
    {QStringLiteral("mark"), &FriendInfo::mark},
    {QStringLiteral("organAbbr"), &FriendInfo::organAbbr},
    {QStringLiteral("isFixed"), &FriendInfo::isFixed},
    {QStringLiteral("isShare"), &FriendInfo::isShare},
    {QStringLiteral("shareOrganID"), &FriendInfo::shareOrganID},
    {QStringLiteral("shareOrganName"), &FriendInfo::shareOrganName},
    {QStringLiteral("province"), &FriendInfo::province},
    {QStringLiteral("city"), &FriendInfo::city},
    {QStringLiteral("memberID"), &FriendInfo::memberID},
    {QStringLiteral("users"), &FriendInfo::users},
    {QStringLiteral("organTypes"), &FriendInfo::organTypes},
    {QStringLiteral("isCertified"), &FriendInfo::isCertified},
    {QStringLiteral("salesManName"), &FriendInfo::salesManName},
    {QStringLiteral("salesUserId"), &FriendInfo::salesUserId},
    {QStringLiteral("strictSelection"), &FriendInfo::strictSelection},
    {QStringLiteral("mode"), &FriendInfo::mode},
};
} // namespace

// The map holds unset fields as well, so a receiver cannot tell a 0 that was set from one that was
// never loaded.
QVariantMap FriendInfo::toMap() const
{
    return kFriendInfoKeys.toMap(*this);
}

// Names and ids are loaded side by side without checking that they belong together.
void FriendInfo::loadMap(const QVariantMap &map)
{
    kFriendInfoKeys.load(map, *this);
}
