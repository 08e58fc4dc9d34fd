#include "business/api/AppVersionInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AppVersionInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("versionCode"), versionCode);
    map.insert(QStringLiteral("versionName"), versionName);
    map.insert(QStringLiteral("downloadPath"), downloadPath);
    map.insert(QStringLiteral("partDownloadPath"), partDownloadPath);
    map.insert(QStringLiteral("appCode"), appCode);
    map.insert(QStringLiteral("packageSize"), packageSize);
    map.insert(QStringLiteral("isForcible"), isForcible);
    map.insert(QStringLiteral("isPatch"), isPatch);
    map.insert(QStringLiteral("description"), description);
    map.insert(QStringLiteral("oriImgPath"), oriImgPath);
    map.insert(QStringLiteral("thumbImgPath"), thumbImgPath);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("rule"), rule);
    return map;
}

void AppVersionInfo::loadMap(const QVariantMap &map)
{
    id = int(map.value(QStringLiteral("id")).toLongLong());
    versionCode = map.value(QStringLiteral("versionCode")).toInt();
    versionName = map.value(QStringLiteral("versionName")).toString();
    downloadPath = map.value(QStringLiteral("downloadPath")).toString();
    partDownloadPath = map.value(QStringLiteral("partDownloadPath")).toString();
    appCode = map.value(QStringLiteral("appCode")).toString();
    packageSize = map.value(QStringLiteral("packageSize")).toInt();
    isForcible = map.value(QStringLiteral("isForcible")).toInt();
    isPatch = map.value(QStringLiteral("isPatch")).toInt();
    description = map.value(QStringLiteral("description")).toString();
    oriImgPath = map.value(QStringLiteral("oriImgPath")).toString();
    thumbImgPath = map.value(QStringLiteral("thumbImgPath")).toString();
    status = map.value(QStringLiteral("status")).toInt();
    rule = map.value(QStringLiteral("rule")).toString();
}
