/*
 * Carries msgList to and from a map under the single key "msgList".
 */
#include "business/api/TransferOrderMsgRecordsBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap TransferOrderMsgRecordsBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("msgList"), RecordConvert::toVariantList(msgList));
    return map;
}

void TransferOrderMsgRecordsBody::loadMap(const QVariantMap &map)
{
    // msgList goes in with whatever it already holds.
    RecordConvert::appendFrom(msgList, map.value(QStringLiteral("msgList")));
}
