#include "business/api/QuoteBase.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuoteBase::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("inqType"), inqType);
    map.insert(QStringLiteral("inqUniqSN"), inqUniqSN);
    map.insert(QStringLiteral("appChan"), appChan);
    map.insert(QStringLiteral("sendOID"), sendOID);
    map.insert(QStringLiteral("sendOrg"), sendOrg);
    map.insert(QStringLiteral("recvOID"), recvOID);
    map.insert(QStringLiteral("recvOrg"), recvOrg);
    map.insert(QStringLiteral("recvUID"), recvUID);
    map.insert(QStringLiteral("recvName"), recvName);
    map.insert(QStringLiteral("quoIP"), quoIP);
    map.insert(QStringLiteral("linkCode"), linkCode);
    map.insert(QStringLiteral("isOptional"), isOptional);
    map.insert(QStringLiteral("sendUID"), sendUID);
    map.insert(QStringLiteral("sendName"), sendName);
    map.insert(QStringLiteral("carInfo"), carInfo);
    map.insert(QStringLiteral("totalAmt"), totalAmt);
    map.insert(QStringLiteral("quoUnionID"), quoUnionID);
    map.insert(QStringLiteral("inqUnionID"), inqUnionID);
    return map;
}

void QuoteBase::loadMap(const QVariantMap &map)
{
    inqType = map.value(QStringLiteral("inqType")).toString();
    inqUniqSN = map.value(QStringLiteral("inqUniqSN")).toString();
    appChan = map.value(QStringLiteral("appChan")).toString();
    sendOID = map.value(QStringLiteral("sendOID")).toInt();
    sendOrg = map.value(QStringLiteral("sendOrg")).toString();
    recvOID = map.value(QStringLiteral("recvOID")).toInt();
    recvOrg = map.value(QStringLiteral("recvOrg")).toString();
    recvUID = map.value(QStringLiteral("recvUID")).toInt();
    recvName = map.value(QStringLiteral("recvName")).toString();
    quoIP = map.value(QStringLiteral("quoIP")).toString();
    linkCode = map.value(QStringLiteral("linkCode")).toString();
    isOptional = map.value(QStringLiteral("isOptional")).toInt();
    sendUID = map.value(QStringLiteral("sendUID")).toInt();
    sendName = map.value(QStringLiteral("sendName")).toString();
    carInfo = map.value(QStringLiteral("carInfo")).toString();
    totalAmt = map.value(QStringLiteral("totalAmt")).toDouble();
    quoUnionID = map.value(QStringLiteral("quoUnionID")).toInt();
    inqUnionID = map.value(QStringLiteral("inqUnionID")).toInt();
}
