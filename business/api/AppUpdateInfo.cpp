#include "business/api/AppUpdateInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AppUpdateInfo::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void AppUpdateInfo::loadMap(const QVariantMap &map)
{
    versionname = map.value(QStringLiteral("versionname")).toString();
    downloadpath = map.value(QStringLiteral("downloadpath")).toString();
    partdownloadpath = map.value(QStringLiteral("partdownloadpath")).toString();
    description = map.value(QStringLiteral("description")).toString();
    isforcible = map.value(QStringLiteral("isforcible")).toInt();
}
