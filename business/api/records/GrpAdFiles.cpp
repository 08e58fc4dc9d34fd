/*
 * Converts GrpAdFiles through the shared kAdFileKeys template rather than a local key table.
 */
#include "business/api/records/GrpAdFiles.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap GrpAdFiles::toMap() const
{
    return kAdFileKeys<GrpAdFiles>.toMap(*this);
}

void GrpAdFiles::loadMap(const QVariantMap &map)
{
    kAdFileKeys<GrpAdFiles>.load(map, *this);
}
