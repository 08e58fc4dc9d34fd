/*
 * Wraps makesList in a one-key map, with RecordConvert converting the entries on the way out and
 * in.
 */
#include "business/api/MakersBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MakersBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("makesList"), RecordConvert::toVariantList(makesList));
    return map;
}

void MakersBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(makesList, map.value(QStringLiteral("makesList")));
}
