/*
 * Converts a role type record to and from a QVariantMap, with one table serving both toMap() and
 * loadMap().
 */
#include "business/api/records/OrganRoleType.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The ids here end in "Id", as in indId and familyId, whereas OrganPhotoInfo and others use "ID".
// Key lookup is case-sensitive, so keep the spelling of each row.
const RecordKeys<OrganRoleType> kOrganRoleTypeKeys = {
    {QStringLiteral("id"), &OrganRoleType::id},
    {QStringLiteral("indId"), &OrganRoleType::indId},
    {QStringLiteral("familyId"), &OrganRoleType::familyId},
    {QStringLiteral("classifyId"), &OrganRoleType::classifyId},
    {QStringLiteral("sort"), &OrganRoleType::sort},
    {QStringLiteral("crName"), &OrganRoleType::crName},
    {QStringLiteral("explain"), &OrganRoleType::explain},
    {QStringLiteral("appPapMs"), &OrganRoleType::appPapMs},
    {QStringLiteral("pcPapMs"), &OrganRoleType::pcPapMs},
    {QStringLiteral("appMs"), &OrganRoleType::appMs},
    {QStringLiteral("pcMs"), &OrganRoleType::pcMs},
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
