#include "business/api/ChatMemberInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ChatMemberInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("buId"), buId);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("isMain"), isMain);
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    map.insert(QStringLiteral("isDomains"), isDomains);
    map.insert(QStringLiteral("grpIds"), grpIds);
    map.insert(QStringLiteral("index"), index);
    map.insert(QStringLiteral("identity"), identity);
    return map;
}

void ChatMemberInfo::loadMap(const QVariantMap &map)
{
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    buId = map.value(QStringLiteral("buId")).toString();
    userId = map.value(QStringLiteral("userId")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    isMain = map.value(QStringLiteral("isMain")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
    isDomains = map.value(QStringLiteral("isDomains")).toInt();
    grpIds = map.value(QStringLiteral("grpIds")).toString();
    index = map.value(QStringLiteral("index")).toInt();
    identity = map.value(QStringLiteral("identity")).toInt();
}
