/*
 * Fills an update record from a QVariantMap; the way back is not supported, as toMap only raises
 * an error.
 */
#include "business/api/AppUpdateInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// These keys are all lower case, unlike downloadPath and its neighbours in AppVersionInfo.
const RecordKeys<AppUpdateInfo> kAppUpdateInfoKeys = {
    {"versionname", &AppUpdateInfo::versionname},
    {"downloadpath", &AppUpdateInfo::downloadpath},
    {"partdownloadpath", &AppUpdateInfo::partdownloadpath},
    {"description", &AppUpdateInfo::description},
    {"isforcible", &AppUpdateInfo::isforcible},
};
} // namespace

QVariantMap AppUpdateInfo::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void AppUpdateInfo::loadMap(const QVariantMap &map)
{
    kAppUpdateInfoKeys.load(map, *this);
}
