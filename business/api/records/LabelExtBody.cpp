/*
 * Converts a LabelExtBody to and from a map through the shared kListKeys table.
 */
#include "business/api/records/LabelExtBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap LabelExtBody::toMap() const
{
    return kListKeys<LabelExtBody>.toMap(*this);
}

void LabelExtBody::loadMap(const QVariantMap &map)
{
    kListKeys<LabelExtBody>.load(map, *this);
}
