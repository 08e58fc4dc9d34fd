/*
 * Converts a list of offline messages to and from a QVariantMap under the single key list.
 */
#include "business/api/OfflineMessageBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OfflineMessageBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void OfflineMessageBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
