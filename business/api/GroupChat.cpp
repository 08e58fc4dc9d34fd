#include "business/api/GroupChat.h"

#include "business/api/RecordConvert_p.h"

QVariantMap GroupChat::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("info"), info.toMap());
    return map;
}

void GroupChat::loadMap(const QVariantMap &map)
{
    info.loadMap(map.value(QStringLiteral("info")).toMap());
}
