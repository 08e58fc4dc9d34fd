/*
 * Converts the record through the shared kListKeys template, so its key is not set here.
 */
#include "business/api/QuickReplyBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap QuickReplyBody::toMap() const
{
    return kListKeys<QuickReplyBody>.toMap(*this);
}

void QuickReplyBody::loadMap(const QVariantMap &map)
{
    kListKeys<QuickReplyBody>.load(map, *this);
}
