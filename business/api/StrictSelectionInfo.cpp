/*
 * Wraps a single nested record under one key and leaves the record's own fields to its toMap() and
 * loadMap().
 */
#include "business/api/StrictSelectionInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap StrictSelectionInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("strictSelectionInfoExt"), strictSelectionInfoExt.toMap());
    return map;
}

void StrictSelectionInfo::loadMap(const QVariantMap &map)
{
    strictSelectionInfoExt.loadMap(map.value(QStringLiteral("strictSelectionInfoExt")).toMap());
}
