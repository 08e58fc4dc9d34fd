/*
 * Converts two label lists to and from a QVariantMap. They live under separate keys, so the
 * organ's own labels and the friends' labels are never merged.
 */
#include "business/api/OrganLabelExtBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganLabelExtBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organLabel"), RecordConvert::toVariantList(organLabel));
    map.insert(QStringLiteral("friendsLabel"), RecordConvert::toVariantList(friendsLabel));
    return map;
}

void OrganLabelExtBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organLabel, map.value(QStringLiteral("organLabel")));
    RecordConvert::appendFrom(friendsLabel, map.value(QStringLiteral("friendsLabel")));
}
