#include "business/api/TransferOrderMsgRecord.h"

#include "business/api/RecordConvert_p.h"

QVariantMap TransferOrderMsgRecord::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("rownum"), rownum);
    map.insert(QStringLiteral("ownerId"), ownerId);
    map.insert(QStringLiteral("buddyId"), buddyId);
    map.insert(QStringLiteral("direction"), direction);
    map.insert(QStringLiteral("ts"), ts);
    map.insert(QStringLiteral("timePeg"), QVariant(qlonglong(timePeg)));
    map.insert(QStringLiteral("sengderJid"), sengderJid);
    map.insert(QStringLiteral("senderName"), senderName);
    map.insert(QStringLiteral("body"), body);
    return map;
}

void TransferOrderMsgRecord::loadMap(const QVariantMap &map)
{
    rownum = map.value(QStringLiteral("rownum")).toString();
    ownerId = map.value(QStringLiteral("ownerId")).toString();
    buddyId = map.value(QStringLiteral("buddyId")).toString();
    direction = map.value(QStringLiteral("direction")).toString();
    ts = map.value(QStringLiteral("ts")).toString();
    timePeg = map.value(QStringLiteral("timePeg")).toLongLong();
    sengderJid = map.value(QStringLiteral("sengderJid")).toString();
    senderName = map.value(QStringLiteral("senderName")).toString();
    body = map.value(QStringLiteral("body")).toString();
}
