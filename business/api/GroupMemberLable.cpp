/*
 * Converts a label's id, name and type to and from a map by hand.
 */
#include "business/api/GroupMemberLable.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupMemberLable::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("labelName"), labelName);
    map.insert(QStringLiteral("type"), type);
    return map;
}

void GroupMemberLable::loadMap(const QVariantMap &map)
{
    // All three assignments run on each load, so a map without id sets id to 0.
    id = map.value(QStringLiteral("id")).toInt();
    labelName = map.value(QStringLiteral("labelName")).toString();
    type = map.value(QStringLiteral("type")).toInt();
}
