#include "business/api/ServiceSession.h"

#include "business/api/RecordConvert_p.h"

QVariantMap ServiceSession::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("organAbbr"), organAbbr);
    map.insert(QStringLiteral("grpName"), grpName);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("roomId"), roomId);
    map.insert(QStringLiteral("organId"), organId);
    map.insert(QStringLiteral("userId"), userId);
    map.insert(QStringLiteral("csUId"), csUId);
    map.insert(QStringLiteral("lastCsUId"), lastCsUId);
    map.insert(QStringLiteral("userLastMsgTime"), QVariant(qlonglong(userLastMsgTime)));
    map.insert(QStringLiteral("csLastMsgTime"), QVariant(qlonglong(csLastMsgTime)));
    map.insert(QStringLiteral("isSelf"), isSelf);
    map.insert(QStringLiteral("grpID"), grpID);
    map.insert(QStringLiteral("buID"), buID);
    return map;
}

void ServiceSession::loadMap(const QVariantMap &map)
{
    nickName = map.value(QStringLiteral("nickName")).toString();
    organAbbr = map.value(QStringLiteral("organAbbr")).toString();
    grpName = map.value(QStringLiteral("grpName")).toString();
    id = map.value(QStringLiteral("id")).toInt();
    roomId = map.value(QStringLiteral("roomId")).toString();
    organId = map.value(QStringLiteral("organId")).toInt();
    userId = map.value(QStringLiteral("userId")).toInt();
    csUId = map.value(QStringLiteral("csUId")).toInt();
    lastCsUId = map.value(QStringLiteral("lastCsUId")).toInt();
    userLastMsgTime = map.value(QStringLiteral("userLastMsgTime")).toLongLong();
    csLastMsgTime = map.value(QStringLiteral("csLastMsgTime")).toLongLong();
    isSelf = map.value(QStringLiteral("isSelf")).toInt();
    grpID = map.value(QStringLiteral("grpID")).toInt();
    buID = map.value(QStringLiteral("buID")).toString();
}
