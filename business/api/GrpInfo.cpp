/*
 * Converts GrpInfo to and from a map, with one table deciding what is written and what is read.
 */
#include "business/api/GrpInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// Each key and each member occurs once, so the order of rows does not matter; a QVariantMap sorts
// its entries by key anyway.
const RecordKeys<GrpInfo> kGrpInfoKeys = {
    {"id", &GrpInfo::id},
    {"organId", &GrpInfo::organId},
    {"pinYin", &GrpInfo::pinYin},
    {"logo", &GrpInfo::logo},
    {"grpCode", &GrpInfo::grpCode},
    {"grpName", &GrpInfo::grpName},
    {"grpAbbr", &GrpInfo::grpAbbr},
    {"telephone", &GrpInfo::telephone},
    {"type", &GrpInfo::type},
    {"status", &GrpInfo::status},
    {"isTest", &GrpInfo::isTest},
    {"createTime", &GrpInfo::createTime},
    {"updateTime", &GrpInfo::updateTime},
    {"introduction", &GrpInfo::introduction},
    {"indId", &GrpInfo::indId},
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
