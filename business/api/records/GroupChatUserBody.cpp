/*
 * Converts GroupChatUserBody, a numeric flag and a nested user record, to and from a QVariantMap,
 * using the same keys in both directions.
 */
#include "business/api/records/GroupChatUserBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<GroupChatUserBody> kGroupChatUserBodyKeys = {
    {QStringLiteral("isOfficeWork"), &GroupChatUserBody::isOfficeWork},
    {QStringLiteral("user"), &GroupChatUserBody::user},
};
} // namespace

QVariantMap GroupChatUserBody::toMap() const
{
    return kGroupChatUserBodyKeys.toMap(*this);
}

void GroupChatUserBody::loadMap(const QVariantMap &map)
{
    kGroupChatUserBodyKeys.load(map, *this);
}
