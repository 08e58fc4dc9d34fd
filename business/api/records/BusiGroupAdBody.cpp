/*
 * Converts a notice and its files through a key table kept in SharedRecordKeys_p.h, instantiated
 * for this type.
 */
#include "business/api/records/BusiGroupAdBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap BusiGroupAdBody::toMap() const
{
    return kAdDetailKeys<BusiGroupAdBody>.toMap(*this);
}

void BusiGroupAdBody::loadMap(const QVariantMap &map)
{
    kAdDetailKeys<BusiGroupAdBody>.load(map, *this);
}
