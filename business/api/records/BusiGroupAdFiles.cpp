/*
 * Converts one file entry through a key table kept in SharedRecordKeys_p.h, instantiated for this
 * type.
 */
#include "business/api/records/BusiGroupAdFiles.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap BusiGroupAdFiles::toMap() const
{
    return kAdFileKeys<BusiGroupAdFiles>.toMap(*this);
}

void BusiGroupAdFiles::loadMap(const QVariantMap &map)
{
    kAdFileKeys<BusiGroupAdFiles>.load(map, *this);
}
