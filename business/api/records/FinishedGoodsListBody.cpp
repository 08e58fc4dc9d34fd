/*
 * Converts a list of goods through a key table shared as a template over the body type.
 */
#include "business/api/records/FinishedGoodsListBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap FinishedGoodsListBody::toMap() const
{
    return kListKeys<FinishedGoodsListBody>.toMap(*this);
}

void FinishedGoodsListBody::loadMap(const QVariantMap &map)
{
    kListKeys<FinishedGoodsListBody>.load(map, *this);
}
