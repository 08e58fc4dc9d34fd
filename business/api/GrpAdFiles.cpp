#include "business/api/GrpAdFiles.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GrpAdFiles::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("adId"), adId);
    map.insert(QStringLiteral("fileName"), fileName);
    map.insert(QStringLiteral("fileUrl"), fileUrl);
    map.insert(QStringLiteral("fileSize"), fileSize);
    map.insert(QStringLiteral("fileType"), fileType);
    return map;
}

void GrpAdFiles::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    adId = map.value(QStringLiteral("adId")).toInt();
    fileName = map.value(QStringLiteral("fileName")).toString();
    fileUrl = map.value(QStringLiteral("fileUrl")).toString();
    fileSize = map.value(QStringLiteral("fileSize")).toInt();
    fileType = map.value(QStringLiteral("fileType")).toString();
}
