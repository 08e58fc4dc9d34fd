/*
 * Converts one friend entry with its list of users to and from a QVariantMap.
 */
#include "business/api/records/FFriend.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// organAbbr is ReadOnly here but is written by FriendInfo, so the two records are not
// interchangeable as a source of maps. The elements of users are converted by FUser, which has its
// own keys.
const RecordKeys<FFriend> kFFriendKeys = {
    {QStringLiteral("name"), &FFriend::name},
    {QStringLiteral("organAbbr"), &FFriend::organAbbr, RecordKey::ReadOnly},
    {QStringLiteral("id"), &FFriend::id},
    {QStringLiteral("unionID"), &FFriend::unionID},
    {QStringLiteral("type"), &FFriend::type},
    {QStringLiteral("logoPath"), &FFriend::logoPath},
    {QStringLiteral("py"), &FFriend::py},
    {QStringLiteral("unionName"), &FFriend::unionName},
    {QStringLiteral("unionType"), &FFriend::unionType},
    {QStringLiteral("mark"), &FFriend::mark},
    {QStringLiteral("users"), &FFriend::users},
};
} // namespace

QVariantMap FFriend::toMap() const
{
    return kFFriendKeys.toMap(*this);
}

void FFriend::loadMap(const QVariantMap &map)
{
    kFFriendKeys.load(map, *this);
}
