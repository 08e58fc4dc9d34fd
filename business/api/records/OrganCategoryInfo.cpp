/*
 * Converts a category entry of an organisation to and from a map, using one table for both
 * directions. OfflineOrganBody holds a list of these records.
 */
#include "business/api/records/OrganCategoryInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The keys id, organID and categoryID are three separate rows; a pointer set beside the wrong key
// would still compile.
const RecordKeys<OrganCategoryInfo> kOrganCategoryInfoKeys = {
    {QStringLiteral("id"), &OrganCategoryInfo::id},
    {QStringLiteral("organID"), &OrganCategoryInfo::organID},
    {QStringLiteral("categoryID"), &OrganCategoryInfo::categoryID},
    {QStringLiteral("categoryName"), &OrganCategoryInfo::categoryName},
    {QStringLiteral("sort"), &OrganCategoryInfo::sort},
    {QStringLiteral("createUID"), &OrganCategoryInfo::createUID},
    {QStringLiteral("createTime"), &OrganCategoryInfo::createTime},
    {QStringLiteral("updateUID"), &OrganCategoryInfo::updateUID},
    {QStringLiteral("updateTime"), &OrganCategoryInfo::updateTime},
};
} // namespace

QVariantMap OrganCategoryInfo::toMap() const
{
    return kOrganCategoryInfoKeys.toMap(*this);
}

void OrganCategoryInfo::loadMap(const QVariantMap &map)
{
    kOrganCategoryInfoKeys.load(map, *this);
}
