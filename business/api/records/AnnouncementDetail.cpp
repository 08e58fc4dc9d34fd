/*
 * Converts an AnnouncementDetail to and from a map, using a different key for each direction.
 */
#include "business/api/records/AnnouncementDetail.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
// Both rows point at one member; the flags keep each key to its own direction.
const RecordKeys<AnnouncementDetail> kAnnouncementDetailKeys = {
    {QStringLiteral("announcement"), &AnnouncementDetail::announcement, RecordKey::ReadOnly},
    {QStringLiteral("announcements"), &AnnouncementDetail::announcement, RecordKey::WriteOnly},
};
} // namespace

QVariantMap AnnouncementDetail::toMap() const
{
    return kAnnouncementDetailKeys.toMap(*this);
}

void AnnouncementDetail::loadMap(const QVariantMap &map)
{
    kAnnouncementDetailKeys.load(map, *this);
}
