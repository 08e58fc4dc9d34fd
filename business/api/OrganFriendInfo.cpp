#include "business/api/OrganFriendInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrganFriendInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("organID"), organID);
    map.insert(QStringLiteral("organName"), organName);
    map.insert(QStringLiteral("abbr"), abbr);
    map.insert(QStringLiteral("logoPath"), logoPath);
    map.insert(QStringLiteral("phone"), phone);
    map.insert(QStringLiteral("organTypes"), organTypes);
    map.insert(QStringLiteral("isCertified"), isCertified);
    map.insert(QStringLiteral("status"), status);
    map.insert(QStringLiteral("statusName"), statusName);
    map.insert(QStringLiteral("strictSelection"), strictSelection);
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("indId"), indId);
    map.insert(QStringLiteral("indName"), indName);
    return map;
}

void OrganFriendInfo::loadMap(const QVariantMap &map)
{
    organID = map.value(QStringLiteral("organID")).toInt();
    organName = map.value(QStringLiteral("organName")).toString();
    abbr = map.value(QStringLiteral("abbr")).toString();
    logoPath = map.value(QStringLiteral("logoPath")).toString();
    phone = map.value(QStringLiteral("phone")).toString();
    organTypes = map.value(QStringLiteral("organTypes")).toString();
    isCertified = map.value(QStringLiteral("isCertified")).toInt();
    status = map.value(QStringLiteral("status")).toInt();
    statusName = map.value(QStringLiteral("statusName")).toString();
    strictSelection = map.value(QStringLiteral("strictSelection")).toInt();
    mode = map.value(QStringLiteral("mode")).toInt();
    indId = map.value(QStringLiteral("indId")).toInt();
    indName = map.value(QStringLiteral("indName")).toString();
}
