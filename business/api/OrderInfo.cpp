#include "business/api/OrderInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap OrderInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QVariant(qlonglong(id)));
    map.insert(QStringLiteral("orderUniqSN"), orderUniqSN);
    map.insert(QStringLiteral("orderSN"), orderSN);
    map.insert(QStringLiteral("appChan"), appChan);
    map.insert(QStringLiteral("sellChan"), sellChan);
    map.insert(QStringLiteral("unionID"), unionID);
    map.insert(QStringLiteral("unionName"), unionName);
    map.insert(QStringLiteral("isOnline"), isOnline);
    map.insert(QStringLiteral("sellOID"), sellOID);
    map.insert(QStringLiteral("sellOrg"), sellOrg);
    map.insert(QStringLiteral("purOID"), purOID);
    map.insert(QStringLiteral("purOrg"), purOrg);
    map.insert(QStringLiteral("orderState"), orderState);
    map.insert(QStringLiteral("vinCode"), vinCode);
    map.insert(QStringLiteral("makeID"), makeID);
    map.insert(QStringLiteral("seriesID"), seriesID);
    map.insert(QStringLiteral("yearTime"), yearTime);
    map.insert(QStringLiteral("modelID"), modelID);
    map.insert(QStringLiteral("realAmt"), realAmt);
    map.insert(QStringLiteral("retAmt"), retAmt);
    map.insert(QStringLiteral("modifyCnt"), modifyCnt);
    map.insert(QStringLiteral("retCnt"), retCnt);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("modifyTime"), QVariant(qlonglong(modifyTime)));
    map.insert(QStringLiteral("goodCnt"), goodCnt);
    map.insert(QStringLiteral("cateCnt"), cateCnt);
    map.insert(QStringLiteral("carInfo"), carInfo);
    map.insert(QStringLiteral("roomID"), roomID);
    map.insert(QStringLiteral("payState"), payState);
    map.insert(QStringLiteral("shipState"), shipState);
    map.insert(QStringLiteral("tailPmt"), tailPmt);
    map.insert(QStringLiteral("type"), type);
    return map;
}

void OrderInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toLongLong();
    orderUniqSN = map.value(QStringLiteral("orderUniqSN")).toString();
    orderSN = map.value(QStringLiteral("orderSN")).toString();
    appChan = map.value(QStringLiteral("appChan")).toString();
    sellChan = map.value(QStringLiteral("sellChan")).toString();
    unionID = map.value(QStringLiteral("unionID")).toInt();
    unionName = map.value(QStringLiteral("unionName")).toString();
    isOnline = map.value(QStringLiteral("isOnline")).toInt();
    sellOID = map.value(QStringLiteral("sellOID")).toInt();
    sellOrg = map.value(QStringLiteral("sellOrg")).toString();
    purOID = map.value(QStringLiteral("purOID")).toInt();
    purOrg = map.value(QStringLiteral("purOrg")).toString();
    orderState = map.value(QStringLiteral("orderState")).toString();
    vinCode = map.value(QStringLiteral("vinCode")).toString();
    makeID = map.value(QStringLiteral("makeID")).toInt();
    seriesID = map.value(QStringLiteral("seriesID")).toInt();
    yearTime = map.value(QStringLiteral("yearTime")).toInt();
    modelID = map.value(QStringLiteral("modelID")).toInt();
    realAmt = map.value(QStringLiteral("realAmt")).toDouble();
    retAmt = map.value(QStringLiteral("retAmt")).toDouble();
    modifyCnt = map.value(QStringLiteral("modifyCnt")).toInt();
    retCnt = map.value(QStringLiteral("retCnt")).toInt();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    modifyTime = map.value(QStringLiteral("modifyTime")).toLongLong();
    goodCnt = map.value(QStringLiteral("goodCnt")).toInt();
    cateCnt = map.value(QStringLiteral("cateCnt")).toInt();
    carInfo = map.value(QStringLiteral("carInfo")).toString();
    roomID = map.value(QStringLiteral("roomID")).toString();
    payState = map.value(QStringLiteral("payState")).toString();
    shipState = map.value(QStringLiteral("shipState")).toString();
    tailPmt = map.value(QStringLiteral("tailPmt")).toString();
    type = map.value(QStringLiteral("type")).toString();
}
