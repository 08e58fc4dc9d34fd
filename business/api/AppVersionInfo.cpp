/*
 * Converts the details of one application version to and from a QVariantMap, both ways through the
 * same key table.
 */
#include "business/api/AppVersionInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// id is the only entry with a third argument, RecordKey::Low32(); the others use the default
// handling. Keep it with id when entries are moved or copied.
const RecordKeys<AppVersionInfo> kAppVersionInfoKeys = {
    {"id", &AppVersionInfo::id, RecordKey::Low32()},
    {"versionCode", &AppVersionInfo::versionCode},
    {"versionName", &AppVersionInfo::versionName},
    {"downloadPath", &AppVersionInfo::downloadPath},
    {"partDownloadPath", &AppVersionInfo::partDownloadPath},
    {"appCode", &AppVersionInfo::appCode},
    {"packageSize", &AppVersionInfo::packageSize},
    {"isForcible", &AppVersionInfo::isForcible},
    {"isPatch", &AppVersionInfo::isPatch},
    {"description", &AppVersionInfo::description},
    {"oriImgPath", &AppVersionInfo::oriImgPath},
    {"thumbImgPath", &AppVersionInfo::thumbImgPath},
    {"status", &AppVersionInfo::status},
    {"rule", &AppVersionInfo::rule},
};
} // namespace

QVariantMap AppVersionInfo::toMap() const
{
    return kAppVersionInfoKeys.toMap(*this);
}

void AppVersionInfo::loadMap(const QVariantMap &map)
{
    kAppVersionInfoKeys.load(map, *this);
}
