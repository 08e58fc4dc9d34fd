/*
 * Converts one organ role type to and from a QVariantMap, with both methods going through one
 * table.
 */
#include "business/api/OrganRoleType.h"

#include "business/api/RecordKeys_p.h"

namespace {
// appPapMs, pcPapMs, appMs and pcMs are four separate keys that differ by a few letters, so check
// the string against its member when touching these rows.
const RecordKeys<OrganRoleType> kOrganRoleTypeKeys = {
    {"id", &OrganRoleType::id},
    {"indId", &OrganRoleType::indId},
    {"familyId", &OrganRoleType::familyId},
    {"classifyId", &OrganRoleType::classifyId},
    {"sort", &OrganRoleType::sort},
    {"crName", &OrganRoleType::crName},
    {"explain", &OrganRoleType::explain},
    {"appPapMs", &OrganRoleType::appPapMs},
    {"pcPapMs", &OrganRoleType::pcPapMs},
    {"appMs", &OrganRoleType::appMs},
    {"pcMs", &OrganRoleType::pcMs},
};
} // namespace

QVariantMap OrganRoleType::toMap() const
{
    return kOrganRoleTypeKeys.toMap(*this);
}

void OrganRoleType::loadMap(const QVariantMap &map)
{
    kOrganRoleTypeKeys.load(map, *this);
}
