#include "business/api/FriendsLabel.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FriendsLabel::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("friendOrganID"), friendOrganID);
    map.insert(QStringLiteral("labelID"), labelID);
    map.insert(QStringLiteral("labelName"), labelName);
    map.insert(QStringLiteral("labelType"), labelType);
    return map;
}

void FriendsLabel::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organID = map.value(QStringLiteral("organID")).toInt();
    friendOrganID = map.value(QStringLiteral("friendOrganID")).toInt();
    labelID = map.value(QStringLiteral("labelID")).toInt();
    labelName = map.value(QStringLiteral("labelName")).toString();
    labelType = map.value(QStringLiteral("labelType")).toString();
}
