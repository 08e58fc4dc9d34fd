#include "business/api/OssInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OssInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("serverDateTime"), QVariant(qlonglong(serverDateTime)));
    map.insert(QStringLiteral("suggestCacheTime"), QVariant(qlonglong(suggestCacheTime)));
    map.insert(QStringLiteral("accessKeyId"), accessKeyId);
    map.insert(QStringLiteral("accessKeySecret"), accessKeySecret);
    map.insert(QStringLiteral("bucketName"), bucketName);
    map.insert(QStringLiteral("endpoint"), endpoint);
    map.insert(QStringLiteral("expiration"), expiration);
    map.insert(QStringLiteral("imgServer"), imgServer);
    map.insert(QStringLiteral("securityToken"), securityToken);
    return map;
}

void OssInfo::loadMap(const QVariantMap &map)
{
    serverDateTime = map.value(QStringLiteral("serverDateTime")).toLongLong();
    suggestCacheTime = map.value(QStringLiteral("suggestCacheTime")).toLongLong();
    accessKeyId = map.value(QStringLiteral("accessKeyId")).toString();
    accessKeySecret = map.value(QStringLiteral("accessKeySecret")).toString();
    bucketName = map.value(QStringLiteral("bucketName")).toString();
    endpoint = map.value(QStringLiteral("endpoint")).toString();
    expiration = map.value(QStringLiteral("expiration")).toString();
    imgServer = map.value(QStringLiteral("imgServer")).toString();
    securityToken = map.value(QStringLiteral("securityToken")).toString();
}
