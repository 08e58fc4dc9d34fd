/*
 * Converts IndExtBody both ways through the shared kListKeys template, instantiated for this type.
 */
#include "business/api/IndExtBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap IndExtBody::toMap() const
{
    return kListKeys<IndExtBody>.toMap(*this);
}

void IndExtBody::loadMap(const QVariantMap &map)
{
    kListKeys<IndExtBody>.load(map, *this);
}
