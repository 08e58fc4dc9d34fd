#include "business/api/IndExtBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndExtBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void IndExtBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
