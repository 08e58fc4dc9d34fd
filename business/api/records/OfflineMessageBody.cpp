/*
 * Converts the wrapped list through the kListKeys template instantiated for this type, instead of
 * a table of its own.
 */
#include "business/api/records/OfflineMessageBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap OfflineMessageBody::toMap() const
{
    return kListKeys<OfflineMessageBody>.toMap(*this);
}

void OfflineMessageBody::loadMap(const QVariantMap &map)
{
    kListKeys<OfflineMessageBody>.load(map, *this);
}
