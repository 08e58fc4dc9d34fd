/*
 * Converts organCollectList to and from a one-entry QVariantMap; loadMap hands appendFrom the
 * member itself and does not assign a result.
 */
#include "business/api/CollectOrganBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CollectOrganBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organCollectList"), RecordConvert::toVariantList(organCollectList));
    return map;
}

void CollectOrganBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organCollectList, map.value(QStringLiteral("organCollectList")));
}
