#include "business/api/IndustryCategoryBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap IndustryCategoryBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void IndustryCategoryBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
