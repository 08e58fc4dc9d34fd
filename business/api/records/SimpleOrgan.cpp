/*
 * Converts a SimpleOrgan to and from a QVariantMap through one table that ties each key to a
 * member.
 */
#include "business/api/records/SimpleOrgan.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Organ and group values sit side by side in one flat map, so the grp keys are not a nested
// object.
const RecordKeys<SimpleOrgan> kSimpleOrganKeys = {
    {QStringLiteral("id"), &SimpleOrgan::id},
    {QStringLiteral("organName"), &SimpleOrgan::organName},
    {QStringLiteral("organAbbr"), &SimpleOrgan::organAbbr},
    {QStringLiteral("grpId"), &SimpleOrgan::grpId},
    {QStringLiteral("grpName"), &SimpleOrgan::grpName},
    {QStringLiteral("grpAbbr"), &SimpleOrgan::grpAbbr},
    {QStringLiteral("strictSelection"), &SimpleOrgan::strictSelection},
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
