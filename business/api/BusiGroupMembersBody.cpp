/*
 * Carries the grpMembers list in and out of a QVariantMap under one key, with RecordConvert
 * converting it each way.
 */
#include "business/api/BusiGroupMembersBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap BusiGroupMembersBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("grpMembers"), RecordConvert::toVariantList(grpMembers));
    return map;
}

void BusiGroupMembersBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(grpMembers, map.value(QStringLiteral("grpMembers")));
}
