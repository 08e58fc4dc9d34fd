/*
 * Converts GroupMemberLable to and from a QVariantMap. The type name says "Lable", but the key is
 * "labelName", so keep the two spellings apart.
 */
#include "business/api/records/GroupMemberLable.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupMemberLable> kGroupMemberLableKeys = {
    {QStringLiteral("id"), &GroupMemberLable::id},
    {QStringLiteral("labelName"), &GroupMemberLable::labelName},
    {QStringLiteral("type"), &GroupMemberLable::type},
};
} // namespace

QVariantMap GroupMemberLable::toMap() const
{
    return kGroupMemberLableKeys.toMap(*this);
}

void GroupMemberLable::loadMap(const QVariantMap &map)
{
    kGroupMemberLableKeys.load(map, *this);
}
