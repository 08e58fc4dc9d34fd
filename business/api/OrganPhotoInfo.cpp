#include "business/api/OrganPhotoInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganPhotoInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("photoType"), photoType);
    map.insert(QStringLiteral("path"), path);
    map.insert(QStringLiteral("thumbPath"), thumbPath);
    map.insert(QStringLiteral("isDelete"), isDelete);
    map.insert(QStringLiteral("isCloud"), isCloud);
    return map;
}

void OrganPhotoInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    photoType = map.value(QStringLiteral("photoType")).toInt();
    path = map.value(QStringLiteral("path")).toString();
    thumbPath = map.value(QStringLiteral("thumbPath")).toString();
    isDelete = map.value(QStringLiteral("isDelete")).toInt();
    isCloud = map.value(QStringLiteral("isCloud")).toInt();
}
