/*
 * Maps a body whose single entry, makesList, carries the makers; one table drives both writing and
 * reading.
 */
#include "business/api/records/MakersBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<MakersBody> kMakersBodyKeys = {
    {QStringLiteral("makesList"), &MakersBody::makesList},
};
} // namespace

QVariantMap MakersBody::toMap() const
{
    return kMakersBodyKeys.toMap(*this);
}

void MakersBody::loadMap(const QVariantMap &map)
{
    kMakersBodyKeys.load(map, *this);
}
