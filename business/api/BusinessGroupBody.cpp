/*
 * Wraps grpInfos as the single entry of a QVariantMap; saving and loading must keep the same key
 * string.
 */
#include "business/api/BusinessGroupBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusinessGroupBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpInfos"), RecordConvert::toVariantList(grpInfos));
    return map;
}

void BusinessGroupBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(grpInfos, map.value(QStringLiteral("grpInfos")));
}
