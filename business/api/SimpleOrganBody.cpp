/*
 * Converts a SimpleOrganBody to and from a QVariantMap.
 */
#include "business/api/SimpleOrganBody.h"

#include "business/api/RecordKeys_p.h"

namespace {
// total has its own row and is not computed from organs, so the two can differ.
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
