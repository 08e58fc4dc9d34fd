/*
 * Converts GrpAdDetail through kAdDetailKeys, a shared table template instantiated for this type.
 */
#include "business/api/GrpAdDetail.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap GrpAdDetail::toMap() const
{
    return kAdDetailKeys<GrpAdDetail>.toMap(*this);
}

void GrpAdDetail::loadMap(const QVariantMap &map)
{
    kAdDetailKeys<GrpAdDetail>.load(map, *this);
}
