/*
 * Wraps a list in a map under the key list; an empty list still produces the key.
 */
#include "business/api/LabelExtBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap LabelExtBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void LabelExtBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
