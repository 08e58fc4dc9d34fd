#include "business/api/SessionUserInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap SessionUserInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("buId"), buId);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("isMain"), isMain);
    map.insert(QStringLiteral("mode"), mode);
    return map;
}

void SessionUserInfo::loadMap(const QVariantMap &map)
{
    userId = map.value(QStringLiteral("userId")).toInt();
    buId = map.value(QStringLiteral("buId")).toString();
    organId = map.value(QStringLiteral("organId")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    isMain = map.value(QStringLiteral("isMain")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
}
