/*
 * Reads the mucmsgs list out of a map; the writing direction throws instead.
 */
#include "business/api/RoomMsgsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap RoomMsgsBody::toMap() const
{
    RecordConvert::throwNotImplemented();
}

void RoomMsgsBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(mucmsgs, map.value(QStringLiteral("mucmsgs")));
}
