#include "business/api/ImInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ImInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("imDomain"), imDomain);
    map.insert(QStringLiteral("imIp"), imIp);
    map.insert(QStringLiteral("imMobilePort"), imMobilePort);
    map.insert(QStringLiteral("imPcPort"), imPcPort);
    map.insert(QStringLiteral("imWebPort"), imWebPort);
    return map;
}

void ImInfo::loadMap(const QVariantMap &map)
{
    imDomain = map.value(QStringLiteral("imDomain")).toString();
    imIp = map.value(QStringLiteral("imIp")).toString();
    imMobilePort = map.value(QStringLiteral("imMobilePort")).toString();
    imPcPort = map.value(QStringLiteral("imPcPort")).toString();
    imWebPort = map.value(QStringLiteral("imWebPort")).toString();
}
