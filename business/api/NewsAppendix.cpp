#include "business/api/NewsAppendix.h"

#include "business/api/RecordConvert_p.h"

QVariantMap NewsAppendix::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("aid"), aid);
    map.insert(QStringLiteral("fileName"), fileName);
    map.insert(QStringLiteral("fileUrl"), fileUrl);
    map.insert(QStringLiteral("fileSize"), fileSize);
    map.insert(QStringLiteral("fileType"), fileType);
    return map;
}

void NewsAppendix::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    aid = map.value(QStringLiteral("aid")).toInt();
    fileName = map.value(QStringLiteral("fileName")).toString();
    fileUrl = map.value(QStringLiteral("fileUrl")).toString();
    fileSize = map.value(QStringLiteral("fileSize")).toDouble();
    fileType = map.value(QStringLiteral("fileType")).toString();
}
