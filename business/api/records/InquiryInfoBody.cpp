/*
 * Converts an InquiryInfoBody to and from a map; the shared kListKeys template supplies the table.
 */
#include "business/api/records/InquiryInfoBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap InquiryInfoBody::toMap() const
{
    return kListKeys<InquiryInfoBody>.toMap(*this);
}

void InquiryInfoBody::loadMap(const QVariantMap &map)
{
    kListKeys<InquiryInfoBody>.load(map, *this);
}
