/*
 * Converts a ServiceRespBody to and from a map key by key, without a table.
 */
#include "business/api/ServiceRespBody.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ServiceRespBody::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("userJId"), userJId);
    map.insert(QStringLiteral("prompt"), prompt);
    // The cast makes the stored variant a 64-bit integer, matching toLongLong() in loadMap().
    map.insert(QStringLiteral("serverTime"), QVariant(qlonglong(serverTime)));
    return map;
}

void ServiceRespBody::loadMap(const QVariantMap &map)
{
    // Missing keys overwrite the members with 0 or an empty string.
    userId = map.value(QStringLiteral("userId")).toInt();
    userJId = map.value(QStringLiteral("userJId")).toString();
    prompt = map.value(QStringLiteral("prompt")).toString();
    serverTime = map.value(QStringLiteral("serverTime")).toLongLong();
}
