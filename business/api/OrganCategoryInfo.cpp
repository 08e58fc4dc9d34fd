/*
 * Converts one organ category record to and from a QVariantMap, with both methods reading the same
 * table.
 */
#include "business/api/OrganCategoryInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// id, organID and categoryID are three independent keys. categoryName travels beside categoryID
// and is not looked up from it here.
const RecordKeys<OrganCategoryInfo> kOrganCategoryInfoKeys = {
    {"id", &OrganCategoryInfo::id},
    {"organID", &OrganCategoryInfo::organID},
    {"categoryID", &OrganCategoryInfo::categoryID},
    {"categoryName", &OrganCategoryInfo::categoryName},
    {"sort", &OrganCategoryInfo::sort},
    {"createUID", &OrganCategoryInfo::createUID},
    {"createTime", &OrganCategoryInfo::createTime},
    {"updateUID", &OrganCategoryInfo::updateUID},
    {"updateTime", &OrganCategoryInfo::updateTime},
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
