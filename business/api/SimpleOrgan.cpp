/*
 * Converts a SimpleOrgan to and from a QVariantMap through one key table.
 */
#include "business/api/SimpleOrgan.h"

#include "business/api/RecordKeys_p.h"

namespace {
// The organ's name and abbreviation and the grp ones have separate keys, so "organName" never
// lands in grpName.
const RecordKeys<SimpleOrgan> kSimpleOrganKeys = {
    {"id", &SimpleOrgan::id},
    {"organName", &SimpleOrgan::organName},
    {"organAbbr", &SimpleOrgan::organAbbr},
    {"grpId", &SimpleOrgan::grpId},
    {"grpName", &SimpleOrgan::grpName},
    {"grpAbbr", &SimpleOrgan::grpAbbr},
    {"strictSelection", &SimpleOrgan::strictSelection},
};
} // namespace

QVariantMap SimpleOrgan::toMap() const
{
    return kSimpleOrganKeys.toMap(*this);
}

void SimpleOrgan::loadMap(const QVariantMap &map)
{
    kSimpleOrganKeys.load(map, *this);
}
