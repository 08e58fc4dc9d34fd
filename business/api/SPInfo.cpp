/*
 * Converts an SPInfo to and from a QVariantMap; one table of six keys settles the names for both
 * directions.
 */
#include "business/api/SPInfo.h"

#include "business/api/RecordKeys_p.h"

namespace {
const RecordKeys<SPInfo> kSPInfoKeys = {
    {"spOID", &SPInfo::spOID},
    {"spUID", &SPInfo::spUID},
    {"spBUID", &SPInfo::spBUID},
    {"spAbbr", &SPInfo::spAbbr},
    {"spOrg", &SPInfo::spOrg},
    {"spName", &SPInfo::spName},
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
