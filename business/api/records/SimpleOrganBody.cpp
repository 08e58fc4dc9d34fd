/*
 * Converts a list of organs and its two counters to and from a map.
 */
#include "business/api/records/SimpleOrganBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// "beginnum" is all lower case, unlike the mixed-case keys of SimpleOrgan, and must stay so to
// match.
const RecordKeys<SimpleOrganBody> kSimpleOrganBodyKeys = {
    {QStringLiteral("organs"), &SimpleOrganBody::organs},
    {QStringLiteral("total"), &SimpleOrganBody::total},
    {QStringLiteral("beginnum"), &SimpleOrganBody::beginnum},
};
} // namespace

QVariantMap SimpleOrganBody::toMap() const
{
    return kSimpleOrganBodyKeys.toMap(*this);
}

void SimpleOrganBody::loadMap(const QVariantMap &map)
{
    kSimpleOrganBodyKeys.load(map, *this);
}
