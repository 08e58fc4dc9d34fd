/*
 * Carries a list of OrganGroups under the single map key "organGroups", for both loading and
 * writing, through one table.
 */
#include "business/api/records/OrganGroupsBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OrganGroupsBody> kOrganGroupsBodyKeys = {
    {QStringLiteral("organGroups"), &OrganGroupsBody::organGroups},
};
} // namespace

QVariantMap OrganGroupsBody::toMap() const
{
    return kOrganGroupsBodyKeys.toMap(*this);
}

void OrganGroupsBody::loadMap(const QVariantMap &map)
{
    kOrganGroupsBodyKeys.load(map, *this);
}
