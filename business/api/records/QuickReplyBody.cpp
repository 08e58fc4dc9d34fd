/*
 * Converts a list of quick replies through the shared kListKeys template, instantiated for this
 * type.
 */
#include "business/api/records/QuickReplyBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap QuickReplyBody::toMap() const
{
    return kListKeys<QuickReplyBody>.toMap(*this);
}

void QuickReplyBody::loadMap(const QVariantMap &map)
{
    kListKeys<QuickReplyBody>.load(map, *this);
}
