/*
 * Converts IndExtInfo to and from a map through one table.
 */
#include "business/api/IndExtInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The keys id, organId and createOrgId lead to three separate members, so none stands in for
// another.
const RecordKeys<IndExtInfo> kIndExtInfoKeys = {
    {"id", &IndExtInfo::id},
    {"organId", &IndExtInfo::organId},
    {"indCode", &IndExtInfo::indCode},
    {"indName", &IndExtInfo::indName},
    {"indType", &IndExtInfo::indType},
    {"createTime", &IndExtInfo::createTime},
    {"createOrgId", &IndExtInfo::createOrgId},
};
} // namespace

QVariantMap IndExtInfo::toMap() const
{
    return kIndExtInfoKeys.toMap(*this);
}

void IndExtInfo::loadMap(const QVariantMap &map)
{
    kIndExtInfoKeys.load(map, *this);
}
