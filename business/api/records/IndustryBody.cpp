/*
 * Converts an IndustryBody to and from a map through the shared kListKeys table.
 */
#include "business/api/records/IndustryBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap IndustryBody::toMap() const
{
    return kListKeys<IndustryBody>.toMap(*this);
}

void IndustryBody::loadMap(const QVariantMap &map)
{
    kListKeys<IndustryBody>.load(map, *this);
}
