/*
 * Converts GrpAdFiles through the shared kAdFileKeys template, so no key is spelled here.
 */
#include "business/api/GrpAdFiles.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap GrpAdFiles::toMap() const
{
    return kAdFileKeys<GrpAdFiles>.toMap(*this);
}

void GrpAdFiles::loadMap(const QVariantMap &map)
{
    kAdFileKeys<GrpAdFiles>.load(map, *this);
}
