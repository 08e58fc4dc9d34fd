#include "business/api/FileInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FileInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("fileSuffix"), fileSuffix);
    map.insert(QStringLiteral("fileName"), fileName);
    map.insert(QStringLiteral("filePath"), filePath);
    map.insert(QStringLiteral("sort"), sort);
    map.insert(QStringLiteral("fileSize"), fileSize);
    map.insert(QStringLiteral("fileType"), fileType);
    return map;
}

void FileInfo::loadMap(const QVariantMap &map)
{
    fileSuffix = map.value(QStringLiteral("fileSuffix")).toString();
    fileName = map.value(QStringLiteral("fileName")).toString();
    filePath = map.value(QStringLiteral("filePath")).toString();
    sort = map.value(QStringLiteral("sort")).toInt();
    fileSize = map.value(QStringLiteral("fileSize")).toInt();
    fileType = map.value(QStringLiteral("fileType")).toString();
}
