/*
 * Fills an update record from a QVariantMap through a key table; the opposite direction is refused
 * with an exception.
 */
#include "business/api/records/AppUpdateInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// These keys are all lower case, so versionname here does not match the versionName key of
// AppVersionInfo.
const RecordKeys<AppUpdateInfo> kAppUpdateInfoKeys = {
    {QStringLiteral("versionname"), &AppUpdateInfo::versionname},
    {QStringLiteral("downloadpath"), &AppUpdateInfo::downloadpath},
    {QStringLiteral("partdownloadpath"), &AppUpdateInfo::partdownloadpath},
    {QStringLiteral("description"), &AppUpdateInfo::description},
    {QStringLiteral("isforcible"), &AppUpdateInfo::isforcible},
};
} // namespace

QVariantMap AppUpdateInfo::toMap() const
{
    // No return statement follows, so the function relies on this helper never returning.
    RecordConvert::throwNotImplemented();
}

void AppUpdateInfo::loadMap(const QVariantMap &map)
{
    kAppUpdateInfoKeys.load(map, *this);
}
