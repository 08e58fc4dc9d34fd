/*
 * Converts an IndustryCategoryBody to and from a map; the shared kListKeys template supplies the
 * table.
 */
#include "business/api/records/IndustryCategoryBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap IndustryCategoryBody::toMap() const
{
    return kListKeys<IndustryCategoryBody>.toMap(*this);
}

void IndustryCategoryBody::loadMap(const QVariantMap &map)
{
    kListKeys<IndustryCategoryBody>.load(map, *this);
}
