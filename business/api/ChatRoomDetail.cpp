#include "business/api/ChatRoomDetail.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ChatRoomDetail::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("info"), info.toMap());
    map.insert(QStringLiteral("list"), RecordConvert::toVariantList(list));
    return map;
}

void ChatRoomDetail::loadMap(const QVariantMap &map)
{
    info.loadMap(map.value(QStringLiteral("info")).toMap());
    RecordConvert::appendFrom(list, map.value(QStringLiteral("list")));
    dutyMap = map.value(QStringLiteral("dutyMap")).toMap();
}
