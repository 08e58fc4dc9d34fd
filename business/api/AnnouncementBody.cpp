/*
 * Converts a list of announcements to and from a map in which one key holds the whole list.
 */
#include "business/api/AnnouncementBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap AnnouncementBody::toMap() const
{
    QVariantMap map;
    // Inserted even when the list is empty.
    map.insert(QStringLiteral("announcements"), RecordConvert::toVariantList(announcements));
    return map;
}

void AnnouncementBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(announcements, map.value(QStringLiteral("announcements")));
}
