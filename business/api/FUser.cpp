/*
 * Converts the record field by field, so each key is spelled once in toMap and once in loadMap and
 * a new field needs a line in both.
 */
#include "business/api/FUser.h"

#include "business/api/RecordConvert_p.h"

QVariantMap FUser::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("userID"), userID);
    map.insert(QStringLiteral("userName"), userName);
    map.insert(QStringLiteral("avatar"), avatar);
    map.insert(QStringLiteral("bnsNo"), bnsNo);
    map.insert(QStringLiteral("jid"), jid);
    map.insert(QStringLiteral("nickName"), nickName);
    map.insert(QStringLiteral("buID"), buID);
    map.insert(QStringLiteral("workStatus"), workStatus);
    return map;
}

// Overwrites all eight fields. A missing key gives an invalid QVariant, which reads as 0 or an
// empty string, so loading an empty map clears the record.
void FUser::loadMap(const QVariantMap &map)
{
    userID = map.value(QStringLiteral("userID")).toInt();
    userName = map.value(QStringLiteral("userName")).toString();
    avatar = map.value(QStringLiteral("avatar")).toString();
    bnsNo = map.value(QStringLiteral("bnsNo")).toString();
    jid = map.value(QStringLiteral("jid")).toString();
    nickName = map.value(QStringLiteral("nickName")).toString();
    buID = map.value(QStringLiteral("buID")).toString();
    workStatus = map.value(QStringLiteral("workStatus")).toInt();
}
