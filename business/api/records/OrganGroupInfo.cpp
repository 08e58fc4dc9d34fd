/*
 * Converts OrganGroupInfo to and from a QVariantMap through one key table that both directions
 * share.
 */
#include "business/api/records/OrganGroupInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Each row ties a map key to a member, so a field added to the struct is neither read nor written
// until it gets a row here.
const RecordKeys<OrganGroupInfo> kOrganGroupInfoKeys = {
    {QStringLiteral("id"), &OrganGroupInfo::id},
    {QStringLiteral("groupID"), &OrganGroupInfo::groupID},
    {QStringLiteral("organID"), &OrganGroupInfo::organID},
    {QStringLiteral("createUID"), &OrganGroupInfo::createUID},
    {QStringLiteral("createTime"), &OrganGroupInfo::createTime},
    {QStringLiteral("unionID"), &OrganGroupInfo::unionID},
    {QStringLiteral("groupOrganID"), &OrganGroupInfo::groupOrganID},
};
} // namespace

QVariantMap OrganGroupInfo::toMap() const
{
    return kOrganGroupInfoKeys.toMap(*this);
}

void OrganGroupInfo::loadMap(const QVariantMap &map)
{
    kOrganGroupInfoKeys.load(map, *this);
}
