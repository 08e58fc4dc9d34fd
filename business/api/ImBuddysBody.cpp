/*
 * Feeds imBuddys from a map; the way back, toMap, ends in throwNotImplemented.
 */
#include "business/api/ImBuddysBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ImBuddysBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void ImBuddysBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(imBuddys, map.value(QStringLiteral("imBuddys")));
}
