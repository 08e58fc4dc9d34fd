/*
 * Converts the gcategoryList member to and from a QVariantMap under one key, with RecordConvert
 * handling the elements.
 */
#include "business/api/MyCategoryBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MyCategoryBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("gcategoryList"), RecordConvert::toVariantList(gcategoryList));
    return map;
}

void MyCategoryBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(gcategoryList, map.value(QStringLiteral("gcategoryList")));
}
