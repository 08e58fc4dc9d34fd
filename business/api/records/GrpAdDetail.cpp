/*
 * Converts GrpAdDetail through the shared kAdDetailKeys template, instantiated here for this
 * record type.
 */
#include "business/api/records/GrpAdDetail.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap GrpAdDetail::toMap() const
{
    return kAdDetailKeys<GrpAdDetail>.toMap(*this);
}

void GrpAdDetail::loadMap(const QVariantMap &map)
{
    kAdDetailKeys<GrpAdDetail>.load(map, *this);
}
