/*
 * Converts GrpAd, including its attached files, to and from a QVariantMap with one table for both
 * directions.
 */
#include "business/api/records/GrpAd.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The four time rows are independent: nothing checks that "beginTime" comes before "endTime".
const RecordKeys<GrpAd> kGrpAdKeys = {
    {QStringLiteral("id"), &GrpAd::id},
    {QStringLiteral("grpId"), &GrpAd::grpId},
    {QStringLiteral("title"), &GrpAd::title},
    {QStringLiteral("range"), &GrpAd::range},
    {QStringLiteral("createTime"), &GrpAd::createTime},
    {QStringLiteral("updateTime"), &GrpAd::updateTime},
    {QStringLiteral("beginTime"), &GrpAd::beginTime},
    {QStringLiteral("endTime"), &GrpAd::endTime},
    {QStringLiteral("content"), &GrpAd::content},
    {QStringLiteral("files"), &GrpAd::files},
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
