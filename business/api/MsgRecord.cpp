#include "business/api/MsgRecord.h"

#include "business/api/RecordConvert_p.h"

QVariantMap MsgRecord::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("ts"), ts);
    map.insert(QStringLiteral("timePeg"), QVariant(qlonglong(timePeg)));
    map.insert(QStringLiteral("sengderJid"), sengderJid);
    map.insert(QStringLiteral("senderName"), senderName);
    map.insert(QStringLiteral("body"), body);
    map.insert(QStringLiteral("type"), type);
    map.insert(QStringLiteral("roommates"), roommates);
    map.insert(QStringLiteral("readmates"), readmates);
    return map;
}

void MsgRecord::loadMap(const QVariantMap &map)
{
    ts = map.value(QStringLiteral("ts")).toString();
    timePeg = map.value(QStringLiteral("timePeg")).toLongLong();
    sengderJid = map.value(QStringLiteral("sengderJid")).toString();
    senderName = map.value(QStringLiteral("senderName")).toString();
    body = map.value(QStringLiteral("body")).toString();
    type = map.value(QStringLiteral("type")).toString();
    roommates = map.value(QStringLiteral("roommates")).toString();
    readmates = map.value(QStringLiteral("readmates")).toString();
}
