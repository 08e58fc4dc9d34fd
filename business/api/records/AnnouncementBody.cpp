/*
 * Converts an AnnouncementBody to and from a QVariantMap whose one key, "announcements", stands
 * for the whole list in both directions.
 */
#include "business/api/records/AnnouncementBody.h"

#include "business/api/records/RecordKeys_p.h"

namespace {
const RecordKeys<AnnouncementBody> kAnnouncementBodyKeys = {
    {QStringLiteral("announcements"), &AnnouncementBody::announcements},
};
} // namespace

QVariantMap AnnouncementBody::toMap() const
{
    return kAnnouncementBodyKeys.toMap(*this);
}

void AnnouncementBody::loadMap(const QVariantMap &map)
{
    kAnnouncementBodyKeys.load(map, *this);
}
