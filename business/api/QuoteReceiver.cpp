#include "business/api/QuoteReceiver.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuoteReceiver::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("recvUID"), recvUID);
    map.insert(QStringLiteral("quoUniqSN"), quoUniqSN);
    return map;
}

void QuoteReceiver::loadMap(const QVariantMap &map)
{
    recvUID = map.value(QStringLiteral("recvUID")).toInt();
    quoUniqSN = map.value(QStringLiteral("quoUniqSN")).toString();
}
