/*
 * Converts a group record, including its nested member list, to and from a QVariantMap; toMap()
 * and loadMap() both hand the object to the same table.
 */
#include "business/api/records/OrganGroups.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// groupMembers is a QList of FriendInfo, so its row carries a list of records while the others
// carry single numbers or texts. QVariantMap keys are case-sensitive, so "organId" would not match
// the "organID" used here.
const RecordKeys<OrganGroups> kOrganGroupsKeys = {
    {QStringLiteral("memberCount"), &OrganGroups::memberCount},
    {QStringLiteral("offlineCount"), &OrganGroups::offlineCount},
    {QStringLiteral("collectCount"), &OrganGroups::collectCount},
    {QStringLiteral("groupMembers"), &OrganGroups::groupMembers},
    {QStringLiteral("id"), &OrganGroups::id},
    {QStringLiteral("organID"), &OrganGroups::organID},
    {QStringLiteral("sort"), &OrganGroups::sort},
    {QStringLiteral("groupName"), &OrganGroups::groupName},
    {QStringLiteral("createUID"), &OrganGroups::createUID},
    {QStringLiteral("createTime"), &OrganGroups::createTime},
    {QStringLiteral("updateUID"), &OrganGroups::updateUID},
    {QStringLiteral("updateTime"), &OrganGroups::updateTime},
    {QStringLiteral("defaulted"), &OrganGroups::defaulted},
    {QStringLiteral("groupCode"), &OrganGroups::groupCode},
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
