/*
 * Converts a group notice to and from a QVariantMap through one key table.
 */
#include "business/api/BusiGroupAd.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Four separate times are kept: createTime and updateTime, and beginTime and endTime. Neither
// method checks their order.
const RecordKeys<BusiGroupAd> kBusiGroupAdKeys = {
    {"id", &BusiGroupAd::id},
    {"grpId", &BusiGroupAd::grpId},
    {"title", &BusiGroupAd::title},
    {"range", &BusiGroupAd::range},
    {"createTime", &BusiGroupAd::createTime},
    {"updateTime", &BusiGroupAd::updateTime},
    {"beginTime", &BusiGroupAd::beginTime},
    {"endTime", &BusiGroupAd::endTime},
    {"content", &BusiGroupAd::content},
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
