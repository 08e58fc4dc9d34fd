#include "business/api/AnnouncementDetail.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AnnouncementDetail::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("announcements"), announcement.toMap());
    return map;
}

void AnnouncementDetail::loadMap(const QVariantMap &map)
{
    // A missing or non-map value becomes an empty map here, so the nested record's loadMap() runs
    // in every case.
    announcement.loadMap(map.value(QStringLiteral("announcement")).toMap());
}
