/*
 * Converts the record through one key table shared by both methods.
 */
#include "business/api/FFriend.h"

#include "business/api/RecordKeys_p.h"

namespace {
// FriendInfo has all of these keys too, but there organAbbr has no flag, while here it is
// ReadOnly. Keep that difference when copying rows between them.
const RecordKeys<FFriend> kFFriendKeys = {
    {"name", &FFriend::name},
    {"organAbbr", &FFriend::organAbbr, RecordKey::ReadOnly},
    {"id", &FFriend::id},
    {"unionID", &FFriend::unionID},
    {"type", &FFriend::type},
    {"logoPath", &FFriend::logoPath},
    {"py", &FFriend::py},
    {"unionName", &FFriend::unionName},
    {"unionType", &FFriend::unionType},
    {"mark", &FFriend::mark},
    {"users", &FFriend::users},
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
