/*
 * Converts the projectFiles list to and from a QVariantMap under one key, leaving the elements to
 * RecordConvert.
 */
#include "business/api/ProjectFilesBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ProjectFilesBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("projectFiles"), RecordConvert::toVariantList(projectFiles));
    return map;
}

void ProjectFilesBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(projectFiles, map.value(QStringLiteral("projectFiles")));
}
