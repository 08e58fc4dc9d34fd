#include "business/api/EmployeeExt.h"

#include "business/api/RecordConvert_p.h"

QVariantMap EmployeeExt::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("bindPhone"), bindPhone);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("position"), position);
    map.insert(QStringLiteral("staffName"), staffName);
    map.insert(QStringLiteral("isMain"), isMain);
    map.insert(QStringLiteral("buId"), buId);
    map.insert(QStringLiteral("jid"), jid);
    map.insert(QStringLiteral("positionName"), positionName);
    map.insert(QStringLiteral("sdesc"), sdesc);
    map.insert(QStringLiteral("isOnline"), isOnline);
    map.insert(QStringLiteral("workStatus"), workStatus);
    return map;
}

void EmployeeExt::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toInt();
    organId = map.value(QStringLiteral("organId")).toInt();
    userId = map.value(QStringLiteral("userId")).toInt();
    bindPhone = map.value(QStringLiteral("bindPhone")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    position = map.value(QStringLiteral("position")).toString();
    staffName = map.value(QStringLiteral("staffName")).toString();
    isMain = map.value(QStringLiteral("isMain")).toInt();
    buId = map.value(QStringLiteral("buId")).toString();
    jid = map.value(QStringLiteral("jid")).toString();
    positionName = map.value(QStringLiteral("positionName")).toString();
    sdesc = map.value(QStringLiteral("sdesc")).toString();
    isOnline = map.value(QStringLiteral("isOnline")).toInt();
    workStatus = map.value(QStringLiteral("workStatus")).toInt();
}
