/*
 * Stores kxdFrontPicList as the only entry of a QVariantMap and reads it back from that same key.
 */
#include "business/api/CarPicBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CarPicBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("kxdFrontPicList"), RecordConvert::toVariantList(kxdFrontPicList));
    return map;
}

void CarPicBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(kxdFrontPicList, map.value(QStringLiteral("kxdFrontPicList")));
}
