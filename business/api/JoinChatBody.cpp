#include "business/api/JoinChatBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap JoinChatBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("exist"), exist);
    map.insert(QStringLiteral("applay"), applay);
    return map;
}

void JoinChatBody::loadMap(const QVariantMap &map)
{
    exist = map.value(QStringLiteral("exist")).toInt();
    applay = map.value(QStringLiteral("applay")).toInt();
}
