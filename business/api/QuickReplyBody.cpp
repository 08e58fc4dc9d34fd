#include "business/api/QuickReplyBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuickReplyBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void QuickReplyBody::loadMap(const QVariantMap &map)
{
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
}
