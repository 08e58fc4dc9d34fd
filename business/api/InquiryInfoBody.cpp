/*
 * Converts InquiryInfoBody both ways through the shared kListKeys template, instantiated for this
 * type.
 */
#include "business/api/InquiryInfoBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap InquiryInfoBody::toMap() const
{
    return kListKeys<InquiryInfoBody>.toMap(*this);
}

void InquiryInfoBody::loadMap(const QVariantMap &map)
{
    kListKeys<InquiryInfoBody>.load(map, *this);
}
