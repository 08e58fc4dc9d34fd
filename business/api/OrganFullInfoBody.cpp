#include "business/api/OrganFullInfoBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganFullInfoBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organ"), organ.toMap());
    map.insert(QStringLiteral("ascore"), ascore);
    map.insert(QStringLiteral("isOrganFriends"), isOrganFriends);
    map.insert(QStringLiteral("friendsLabel"), RecordConvert::toVariantList(friendsLabel));
    map.insert(QStringLiteral("organGroupInfo"), organGroupInfo.toMap());
    return map;
}

void OrganFullInfoBody::loadMap(const QVariantMap &map)
{
    organ.loadMap(map.value(QStringLiteral("organ")).toMap());
    ascore = map.value(QStringLiteral("ascore")).toInt();
    isOrganFriends = map.value(QStringLiteral("isOrganFriends")).toInt();
    RecordConvert::appendFrom(friendsLabel, map.value(QStringLiteral("friendsLabel")));
    organGroupInfo.loadMap(map.value(QStringLiteral("organGroupInfo")).toMap());
}
