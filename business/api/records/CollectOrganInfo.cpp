/*
 * Converts one collected organ entry to and from a QVariantMap. The same key table serves both
 * methods, so reading and writing agree on names.
 */
#include "business/api/records/CollectOrganInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The spellings differ within this table: organId but collectOrgId. A lookup of collectOrganId
// would find nothing, so copy the key text exactly when using the map elsewhere. The two ids are
// separate numbers and neither is derived from the other here.
const RecordKeys<CollectOrganInfo> kCollectOrganInfoKeys = {
    {QStringLiteral("id"), &CollectOrganInfo::id},
    {QStringLiteral("userId"), &CollectOrganInfo::userId},
    {QStringLiteral("organId"), &CollectOrganInfo::organId},
    {QStringLiteral("collectOrgId"), &CollectOrganInfo::collectOrgId},
    {QStringLiteral("createTime"), &CollectOrganInfo::createTime},
    {QStringLiteral("remark"), &CollectOrganInfo::remark},
    {QStringLiteral("organName"), &CollectOrganInfo::organName},
    {QStringLiteral("cityId"), &CollectOrganInfo::cityId},
    {QStringLiteral("className"), &CollectOrganInfo::className},
    {QStringLiteral("cityName"), &CollectOrganInfo::cityName},
    {QStringLiteral("scope"), &CollectOrganInfo::scope},
    {QStringLiteral("keyword"), &CollectOrganInfo::keyword},
    {QStringLiteral("mode"), &CollectOrganInfo::mode},
    {QStringLiteral("strictSelection"), &CollectOrganInfo::strictSelection},
};
} // namespace

QVariantMap CollectOrganInfo::toMap() const
{
    return kCollectOrganInfoKeys.toMap(*this);
}

void CollectOrganInfo::loadMap(const QVariantMap &map)
{
    kCollectOrganInfoKeys.load(map, *this);
}
