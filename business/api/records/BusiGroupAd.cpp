/*
 * Converts a group notice to and from a QVariantMap, using one table of keys and member pointers
 * for both directions.
 */
#include "business/api/records/BusiGroupAd.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The start of the period is keyed beginTime here but startTime in AnnouncementInfo, so rows
// cannot be copied between the two tables unchanged.
const RecordKeys<BusiGroupAd> kBusiGroupAdKeys = {
    {QStringLiteral("id"), &BusiGroupAd::id},
    {QStringLiteral("grpId"), &BusiGroupAd::grpId},
    {QStringLiteral("title"), &BusiGroupAd::title},
    {QStringLiteral("range"), &BusiGroupAd::range},
    {QStringLiteral("createTime"), &BusiGroupAd::createTime},
    {QStringLiteral("updateTime"), &BusiGroupAd::updateTime},
    {QStringLiteral("beginTime"), &BusiGroupAd::beginTime},
    {QStringLiteral("endTime"), &BusiGroupAd::endTime},
    {QStringLiteral("content"), &BusiGroupAd::content},
};
} // namespace

QVariantMap BusiGroupAd::toMap() const
{
    return kBusiGroupAdKeys.toMap(*this);
}

void BusiGroupAd::loadMap(const QVariantMap &map)
{
    kBusiGroupAdKeys.load(map, *this);
}
