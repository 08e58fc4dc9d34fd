/*
 * Converts an SPInfo to and from a map, with the same keys both ways.
 */
#include "business/api/records/SPInfo.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The member's type picks the conversion: spUID is read as a number, so "abc" gives 0, while
// spBUID keeps such text.
const RecordKeys<SPInfo> kSPInfoKeys = {
    {QStringLiteral("spOID"), &SPInfo::spOID},
    {QStringLiteral("spUID"), &SPInfo::spUID},
    {QStringLiteral("spBUID"), &SPInfo::spBUID},
    {QStringLiteral("spAbbr"), &SPInfo::spAbbr},
    {QStringLiteral("spOrg"), &SPInfo::spOrg},
    {QStringLiteral("spName"), &SPInfo::spName},
};
} // namespace

QVariantMap SPInfo::toMap() const
{
    return kSPInfoKeys.toMap(*this);
}

void SPInfo::loadMap(const QVariantMap &map)
{
    kSPInfoKeys.load(map, *this);
}
