/*
 * Converts one group of organs, with its counters and members, to and from a QVariantMap through a
 * single table.
 */
#include "business/api/OrganGroups.h"

#include "business/api/RecordKeys_p.h"

namespace {
// memberCount, offlineCount and collectCount have rows of their own and nothing here computes them
// from groupMembers, so code that changes the members has to look after the counts itself.
const RecordKeys<OrganGroups> kOrganGroupsKeys = {
    {"memberCount", &OrganGroups::memberCount},
    {"offlineCount", &OrganGroups::offlineCount},
    {"collectCount", &OrganGroups::collectCount},
    {"groupMembers", &OrganGroups::groupMembers},
    {"id", &OrganGroups::id},
    {"organID", &OrganGroups::organID},
    {"sort", &OrganGroups::sort},
    {"groupName", &OrganGroups::groupName},
    {"createUID", &OrganGroups::createUID},
    {"createTime", &OrganGroups::createTime},
    {"updateUID", &OrganGroups::updateUID},
    {"updateTime", &OrganGroups::updateTime},
    {"defaulted", &OrganGroups::defaulted},
    {"groupCode", &OrganGroups::groupCode},
};
} // namespace

QVariantMap OrganGroups::toMap() const
{
    return kOrganGroupsKeys.toMap(*this);
}

void OrganGroups::loadMap(const QVariantMap &map)
{
    kOrganGroupsKeys.load(map, *this);
}
