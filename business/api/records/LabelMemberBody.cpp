/*
 * Converts a LabelMemberBody to and from a map; the shared kListKeys template supplies the table.
 */
#include "business/api/records/LabelMemberBody.h"

#include "business/api/records/SharedRecordKeys_p.h"

QVariantMap LabelMemberBody::toMap() const
{
    return kListKeys<LabelMemberBody>.toMap(*this);
}

void LabelMemberBody::loadMap(const QVariantMap &map)
{
    kListKeys<LabelMemberBody>.load(map, *this);
}
