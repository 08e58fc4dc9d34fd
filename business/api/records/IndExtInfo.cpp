/*
 * Converts an IndExtInfo to and from a QVariantMap, with both directions driven by one key table.
 */
#include "business/api/records/IndExtInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// A new member needs a row here as well; without one it is skipped both when writing and when
// reading.
const RecordKeys<IndExtInfo> kIndExtInfoKeys = {
    {QStringLiteral("id"), &IndExtInfo::id},
    {QStringLiteral("organId"), &IndExtInfo::organId},
    {QStringLiteral("indCode"), &IndExtInfo::indCode},
    {QStringLiteral("indName"), &IndExtInfo::indName},
    {QStringLiteral("indType"), &IndExtInfo::indType},
    {QStringLiteral("createTime"), &IndExtInfo::createTime},
    {QStringLiteral("createOrgId"), &IndExtInfo::createOrgId},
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
