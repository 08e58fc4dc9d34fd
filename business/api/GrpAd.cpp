/*
 * Converts GrpAd to and from a map through one table that both directions share.
 */
#include "business/api/GrpAd.h"

#include "business/api/RecordKeys_p.h"

namespace {
// A new member needs just one row here to be covered by toMap and loadMap alike.
const RecordKeys<GrpAd> kGrpAdKeys = {
    {"id", &GrpAd::id},
    {"grpId", &GrpAd::grpId},
    {"title", &GrpAd::title},
    {"range", &GrpAd::range},
    {"createTime", &GrpAd::createTime},
    {"updateTime", &GrpAd::updateTime},
    {"beginTime", &GrpAd::beginTime},
    {"endTime", &GrpAd::endTime},
    {"content", &GrpAd::content},
    {"files", &GrpAd::files},
};
} // namespace

QVariantMap GrpAd::toMap() const
{
    return kGrpAdKeys.toMap(*this);
}

void GrpAd::loadMap(const QVariantMap &map)
{
    kGrpAdKeys.load(map, *this);
}
