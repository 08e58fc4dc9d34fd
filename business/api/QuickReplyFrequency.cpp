#include "business/api/QuickReplyFrequency.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuickReplyFrequency::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("count"), count);
    return map;
}

void QuickReplyFrequency::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    count = map.value(QStringLiteral("count")).toInt();
}
