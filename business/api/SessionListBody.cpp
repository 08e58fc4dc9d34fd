/*
 * Reads the sessionInfoList member out of a map; conversion back to a map throws.
 */
#include "business/api/SessionListBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SessionListBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void SessionListBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(sessionInfoList, map.value(QStringLiteral("sessionInfoList")));
}
