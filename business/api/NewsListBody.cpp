/*
 * Converts the organActivitys list to and from a QVariantMap under one key, leaving the elements
 * to RecordConvert.
 */
#include "business/api/NewsListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap NewsListBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organActivitys"), RecordConvert::toVariantList(organActivitys));
    return map;
}

void NewsListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organActivitys, map.value(QStringLiteral("organActivitys")));
}
