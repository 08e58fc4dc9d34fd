/*
 * Converts LabelMemberBody both ways through the shared kListKeys template, instantiated for this
 * type.
 */
#include "business/api/LabelMemberBody.h"

#include "business/api/SharedRecordKeys_p.h"

QVariantMap LabelMemberBody::toMap() const
{
    return kListKeys<LabelMemberBody>.toMap(*this);
}

void LabelMemberBody::loadMap(const QVariantMap &map)
{
    kListKeys<LabelMemberBody>.load(map, *this);
}
