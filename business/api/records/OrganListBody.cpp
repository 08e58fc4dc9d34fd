/*
 * Converts a list record whose map key depends on the direction.
 */
#include "business/api/records/OrganListBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Both rows point at the same member, each limited to one direction, so a map made by toMap() does
// not load back through loadMap().
const RecordKeys<OrganListBody> kOrganListBodyKeys = {
    {QStringLiteral("list"), &OrganListBody::organs, RecordKey::ReadOnly},
    {QStringLiteral("organs"), &OrganListBody::organs, RecordKey::WriteOnly},
};
} // namespace

QVariantMap OrganListBody::toMap() const
{
    return kOrganListBodyKeys.toMap(*this);
}

void OrganListBody::loadMap(const QVariantMap &map)
{
    kOrganListBodyKeys.load(map, *this);
}
