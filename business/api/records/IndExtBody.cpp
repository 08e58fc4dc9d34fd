/*
 * Converts an IndExtBody to and from a map through the shared kListKeys table.
 */
#include "business/api/records/IndExtBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap IndExtBody::toMap() const
{
    return kListKeys<IndExtBody>.toMap(*this);
}

void IndExtBody::loadMap(const QVariantMap &map)
{
    kListKeys<IndExtBody>.load(map, *this);
}
