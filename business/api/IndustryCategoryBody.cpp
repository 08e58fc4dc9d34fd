/*
 * Converts IndustryCategoryBody through the shared kListKeys template, the same one IndExtBody
 * uses.
 */
#include "business/api/IndustryCategoryBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap IndustryCategoryBody::toMap() const
{
    return kListKeys<IndustryCategoryBody>.toMap(*this);
}

void IndustryCategoryBody::loadMap(const QVariantMap &map)
{
    kListKeys<IndustryCategoryBody>.load(map, *this);
}
