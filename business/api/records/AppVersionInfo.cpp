/*
 * Converts an app version record to and from a QVariantMap. Both directions go through one table
 * of keys and member pointers, so a renamed key has to change in just one row. The row for id also
 * carries a conversion option that the other rows leave out.
 */
#include "business/api/records/AppVersionInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Low32 is given for id alone; without it, id would be handled like the other int members, such as
// versionCode.
const RecordKeys<AppVersionInfo> kAppVersionInfoKeys = {
    {QStringLiteral("id"), &AppVersionInfo::id, RecordKey::Low32()},
    {QStringLiteral("versionCode"), &AppVersionInfo::versionCode},
    {QStringLiteral("versionName"), &AppVersionInfo::versionName},
    {QStringLiteral("downloadPath"), &AppVersionInfo::downloadPath},
    {QStringLiteral("partDownloadPath"), &AppVersionInfo::partDownloadPath},
    {QStringLiteral("appCode"), &AppVersionInfo::appCode},
    {QStringLiteral("packageSize"), &AppVersionInfo::packageSize},
    {QStringLiteral("isForcible"), &AppVersionInfo::isForcible},
    {QStringLiteral("isPatch"), &AppVersionInfo::isPatch},
    {QStringLiteral("description"), &AppVersionInfo::description},
    {QStringLiteral("oriImgPath"), &AppVersionInfo::oriImgPath},
    {QStringLiteral("thumbImgPath"), &AppVersionInfo::thumbImgPath},
    {QStringLiteral("status"), &AppVersionInfo::status},
    {QStringLiteral("rule"), &AppVersionInfo::rule},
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
