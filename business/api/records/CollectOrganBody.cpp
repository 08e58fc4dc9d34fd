/*
 * Moves a list of CollectOrganInfo records in and out of a QVariantMap under one key.
 */
#include "business/api/records/CollectOrganBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// The element fields are mapped in CollectOrganInfo.cpp, not here.
const RecordKeys<CollectOrganBody> kCollectOrganBodyKeys = {
    {QStringLiteral("organCollectList"), &CollectOrganBody::organCollectList},
};
} // namespace

QVariantMap CollectOrganBody::toMap() const
{
    return kCollectOrganBodyKeys.toMap(*this);
}

void CollectOrganBody::loadMap(const QVariantMap &map)
{
    kCollectOrganBodyKeys.load(map, *this);
}
