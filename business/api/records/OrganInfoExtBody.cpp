/*
 * Loads and writes a list of OrganInfo under the key "organs"; both directions go through the same
 * one-row table.
 */
#include "business/api/records/OrganInfoExtBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<OrganInfoExtBody> kOrganInfoExtBodyKeys = {
    {QStringLiteral("organs"), &OrganInfoExtBody::organs},
};
} // namespace

QVariantMap OrganInfoExtBody::toMap() const
{
    return kOrganInfoExtBodyKeys.toMap(*this);
}

void OrganInfoExtBody::loadMap(const QVariantMap &map)
{
    kOrganInfoExtBodyKeys.load(map, *this);
}
