/*
 * Converts one organ group link record to and from a QVariantMap, with one table for both
 * directions.
 */
#include "business/api/OrganGroupInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// organID, groupID, groupOrganID and unionID are four separate keys; check the pairing when
// editing a row.
const RecordKeys<OrganGroupInfo> kOrganGroupInfoKeys = {
    {"id", &OrganGroupInfo::id},
    {"groupID", &OrganGroupInfo::groupID},
    {"organID", &OrganGroupInfo::organID},
    {"createUID", &OrganGroupInfo::createUID},
    {"createTime", &OrganGroupInfo::createTime},
    {"unionID", &OrganGroupInfo::unionID},
    {"groupOrganID", &OrganGroupInfo::groupOrganID},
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
