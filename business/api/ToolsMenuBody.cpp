/*
 * Carries toolsTypeList to and from a map under the key of the same name.
 */
#include "business/api/ToolsMenuBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ToolsMenuBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("toolsTypeList"), RecordConvert::toVariantList(toolsTypeList));
    return map;
}

void ToolsMenuBody::loadMap(const QVariantMap &map)
{
    // Nothing here empties toolsTypeList beforehand.
    RecordConvert::appendFrom(toolsTypeList, map.value(QStringLiteral("toolsTypeList")));
}
