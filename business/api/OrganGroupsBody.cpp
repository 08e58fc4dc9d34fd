/*
 * Converts the organGroups list to and from a QVariantMap under one key, leaving the elements to
 * RecordConvert.
 */
#include "business/api/OrganGroupsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganGroupsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organGroups"), RecordConvert::toVariantList(organGroups));
    return map;
}

void OrganGroupsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(organGroups, map.value(QStringLiteral("organGroups")));
}
