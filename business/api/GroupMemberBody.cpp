/*
 * Converts two lists to and from a map, each under its own key and independently of the other.
 */
#include "business/api/GroupMemberBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupMemberBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organs"), RecordConvert::toVariantList(organs));
    map.insert(QStringLiteral("labels"), RecordConvert::toVariantList(labels));
    return map;
}

void GroupMemberBody::loadMap(const QVariantMap &map)
{
    // A missing key does not skip the call; appendFrom then receives an invalid QVariant.
    RecordConvert::appendFrom(organs, map.value(QStringLiteral("organs")));
    RecordConvert::appendFrom(labels, map.value(QStringLiteral("labels")));
}
