/*
 * Converts one organ record with its contact and area fields to and from a QVariantMap, using one
 * table for both directions.
 */
#include "business/api/records/CimOrganInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// QVariantMap compares keys case-sensitively, so groupId and groupID would be two different
// entries; keep the spelling exact. No row has a flag, so zeros and empty texts are written too.
const RecordKeys<CimOrganInfo> kCimOrganInfoKeys = {
    {QStringLiteral("id"), &CimOrganInfo::id},
    {QStringLiteral("organName"), &CimOrganInfo::organName},
    {QStringLiteral("phone"), &CimOrganInfo::phone},
    {QStringLiteral("describe"), &CimOrganInfo::describe},
    {QStringLiteral("py"), &CimOrganInfo::py},
    {QStringLiteral("linkMan"), &CimOrganInfo::linkMan},
    {QStringLiteral("address"), &CimOrganInfo::address},
    {QStringLiteral("pcd"), &CimOrganInfo::pcd},
    {QStringLiteral("groupId"), &CimOrganInfo::groupId},
    {QStringLiteral("province"), &CimOrganInfo::province},
    {QStringLiteral("city"), &CimOrganInfo::city},
    {QStringLiteral("district"), &CimOrganInfo::district},
};
} // namespace

QVariantMap CimOrganInfo::toMap() const
{
    return kCimOrganInfoKeys.toMap(*this);
}

void CimOrganInfo::loadMap(const QVariantMap &map)
{
    kCimOrganInfoKeys.load(map, *this);
}
