/*
 * Passes the record through one key table to produce a QVariantMap or to take its values from one.
 */
#include "business/api/CollectOrganInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Two organisation keys sit side by side with different stems, organId and collectOrgId. Each is
// matched by its exact text, so making the spelling uniform would stop existing maps from
// supplying the renamed field.
const RecordKeys<CollectOrganInfo> kCollectOrganInfoKeys = {
    {"id", &CollectOrganInfo::id},
    {"userId", &CollectOrganInfo::userId},
    {"organId", &CollectOrganInfo::organId},
    {"collectOrgId", &CollectOrganInfo::collectOrgId},
    {"createTime", &CollectOrganInfo::createTime},
    {"remark", &CollectOrganInfo::remark},
    {"organName", &CollectOrganInfo::organName},
    {"cityId", &CollectOrganInfo::cityId},
    {"className", &CollectOrganInfo::className},
    {"cityName", &CollectOrganInfo::cityName},
    {"scope", &CollectOrganInfo::scope},
    {"keyword", &CollectOrganInfo::keyword},
    {"mode", &CollectOrganInfo::mode},
    {"strictSelection", &CollectOrganInfo::strictSelection},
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
