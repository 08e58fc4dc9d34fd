/*
 * Loads and writes two separate label lists in one map, OrganLabelExt under "organLabel" and
 * FriendsLabel under "friendsLabel", both through the same table.
 */
#include "business/api/records/OrganLabelExtBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OrganLabelExtBody> kOrganLabelExtBodyKeys = {
    {QStringLiteral("organLabel"), &OrganLabelExtBody::organLabel},
    {QStringLiteral("friendsLabel"), &OrganLabelExtBody::friendsLabel},
};
} // namespace

QVariantMap OrganLabelExtBody::toMap() const
{
    return kOrganLabelExtBodyKeys.toMap(*this);
}

void OrganLabelExtBody::loadMap(const QVariantMap &map)
{
    kOrganLabelExtBodyKeys.load(map, *this);
}
