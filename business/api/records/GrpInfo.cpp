/*
 * Converts GrpInfo to and from a QVariantMap. Both methods use one table of string keys and member
 * pointers, so a key edited here changes what is read and what is written at once.
 */
#include "business/api/records/GrpInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The group's own id is under "id" here, whereas GrpAd and GroupAgreement carry a separate "grpId"
// beside their own "id".
const RecordKeys<GrpInfo> kGrpInfoKeys = {
    {QStringLiteral("id"), &GrpInfo::id},
    {QStringLiteral("organId"), &GrpInfo::organId},
    {QStringLiteral("pinYin"), &GrpInfo::pinYin},
    {QStringLiteral("logo"), &GrpInfo::logo},
    {QStringLiteral("grpCode"), &GrpInfo::grpCode},
    {QStringLiteral("grpName"), &GrpInfo::grpName},
    {QStringLiteral("grpAbbr"), &GrpInfo::grpAbbr},
    {QStringLiteral("telephone"), &GrpInfo::telephone},
    {QStringLiteral("type"), &GrpInfo::type},
    {QStringLiteral("status"), &GrpInfo::status},
    {QStringLiteral("isTest"), &GrpInfo::isTest},
    {QStringLiteral("createTime"), &GrpInfo::createTime},
    {QStringLiteral("updateTime"), &GrpInfo::updateTime},
    {QStringLiteral("introduction"), &GrpInfo::introduction},
    {QStringLiteral("indId"), &GrpInfo::indId},
};
} // namespace

QVariantMap GrpInfo::toMap() const
{
    return kGrpInfoKeys.toMap(*this);
}

void GrpInfo::loadMap(const QVariantMap &map)
{
    kGrpInfoKeys.load(map, *this);
}
