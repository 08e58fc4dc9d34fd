#include "business/api/ProjectFile.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ProjectFile::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("linkOrganName"), linkOrganName);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("remarks"), remarks);
    map.insert(QStringLiteral("projectID"), projectID);
    map.insert(QStringLiteral("fileName"), fileName);
    map.insert(QStringLiteral("fileUrl"), fileUrl);
    map.insert(QStringLiteral("fileSize"), fileSize);
    map.insert(QStringLiteral("fileType"), fileType);
    map.insert(QStringLiteral("createUID"), createUID);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("fileSource"), fileSource);
    map.insert(QStringLiteral("linkOrganID"), linkOrganID);
    map.insert(QStringLiteral("createOID"), createOID);
    map.insert(QStringLiteral("text"), text);
    map.insert(QStringLiteral("updateTime"), QVariant(qlonglong(updateTime)));
    return map;
}

void ProjectFile::loadMap(const QVariantMap &map)
{
    linkOrganName = map.value(QStringLiteral("linkOrganName")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    remarks = map.value(QStringLiteral("remarks")).toString();
    projectID = map.value(QStringLiteral("projectID")).toInt();
    fileName = map.value(QStringLiteral("fileName")).toString();
    fileUrl = map.value(QStringLiteral("fileUrl")).toString();
    fileSize = map.value(QStringLiteral("fileSize")).toDouble();
    fileType = map.value(QStringLiteral("fileType")).toString();
    createUID = map.value(QStringLiteral("createUID")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    fileSource = map.value(QStringLiteral("fileSource")).toInt();
    linkOrganID = map.value(QStringLiteral("linkOrganID")).toInt();
    createOID = map.value(QStringLiteral("createOID")).toInt();
    text = map.value(QStringLiteral("text")).toString();
    updateTime = map.value(QStringLiteral("updateTime")).toLongLong();
}
