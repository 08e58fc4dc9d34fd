/*
 * Converts the projects list to and from a QVariantMap under one key, leaving the elements to
 * RecordConvert.
 */
#include "business/api/MsgCollectProjects.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MsgCollectProjects::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("projects"), RecordConvert::toVariantList(projects));
    return map;
}

void MsgCollectProjects::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(projects, map.value(QStringLiteral("projects")));
}
