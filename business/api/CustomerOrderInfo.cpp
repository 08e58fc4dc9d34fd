#include "business/api/CustomerOrderInfo.h"

#include "business/api/RecordConvert_p.h"

QVariantMap CustomerOrderInfo::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), QVariant(qlonglong(id)));
    map.insert(QStringLiteral("isOnline"), isOnline);
    map.insert(QStringLiteral("sellOID"), sellOID);
    map.insert(QStringLiteral("sellOrg"), sellOrg);
    map.insert(QStringLiteral("purOID"), purOID);
    map.insert(QStringLiteral("purOrg"), purOrg);
    map.insert(QStringLiteral("orderUniqSN"), orderUniqSN);
    map.insert(QStringLiteral("createTime"), QVariant(qlonglong(createTime)));
    map.insert(QStringLiteral("goodCnt"), goodCnt);
    map.insert(QStringLiteral("regAmt"), regAmt);
    map.insert(QStringLiteral("distAmt"), distAmt);
    map.insert(QStringLiteral("realAmt"), realAmt);
    map.insert(QStringLiteral("preAmt"), preAmt);
    map.insert(QStringLiteral("tailAmt"), tailAmt);
    map.insert(QStringLiteral("dedAmt"), dedAmt);
    map.insert(QStringLiteral("payAmt"), payAmt);
    map.insert(QStringLiteral("invAmt"), invAmt);
    map.insert(QStringLiteral("prePmt"), prePmt);
    map.insert(QStringLiteral("tailPmt"), tailPmt);
    map.insert(QStringLiteral("preState"), preState);
    map.insert(QStringLiteral("tailState"), tailState);
    map.insert(QStringLiteral("payState"), payState);
    map.insert(QStringLiteral("finaState"), finaState);
    map.insert(QStringLiteral("purState"), purState);
    map.insert(QStringLiteral("goodState"), goodState);
    map.insert(QStringLiteral("shipState"), shipState);
    map.insert(QStringLiteral("dispState"), dispState);
    map.insert(QStringLiteral("recvState"), recvState);
    map.insert(QStringLiteral("orderState"), orderState);
    return map;
}

void CustomerOrderInfo::loadMap(const QVariantMap &map)
{
    id = map.value(QStringLiteral("id")).toLongLong();
    isOnline = map.value(QStringLiteral("isOnline")).toInt();
    sellOID = map.value(QStringLiteral("sellOID")).toInt();
    sellOrg = map.value(QStringLiteral("sellOrg")).toString();
    purOID = map.value(QStringLiteral("purOID")).toInt();
    purOrg = map.value(QStringLiteral("purOrg")).toString();
    orderUniqSN = map.value(QStringLiteral("orderUniqSN")).toString();
    createTime = map.value(QStringLiteral("createTime")).toLongLong();
    goodCnt = map.value(QStringLiteral("goodCnt")).toInt();
    regAmt = map.value(QStringLiteral("regAmt")).toDouble();
    distAmt = map.value(QStringLiteral("distAmt")).toDouble();
    realAmt = map.value(QStringLiteral("realAmt")).toDouble();
    preAmt = map.value(QStringLiteral("preAmt")).toDouble();
    tailAmt = map.value(QStringLiteral("tailAmt")).toDouble();
    dedAmt = map.value(QStringLiteral("dedAmt")).toDouble();
    payAmt = map.value(QStringLiteral("payAmt")).toDouble();
    invAmt = map.value(QStringLiteral("invAmt")).toDouble();
    prePmt = map.value(QStringLiteral("prePmt")).toString();
    tailPmt = map.value(QStringLiteral("tailPmt")).toString();
    preState = map.value(QStringLiteral("preState")).toString();
    tailState = map.value(QStringLiteral("tailState")).toString();
    payState = map.value(QStringLiteral("payState")).toString();
    finaState = map.value(QStringLiteral("finaState")).toString();
    purState = map.value(QStringLiteral("purState")).toString();
    goodState = map.value(QStringLiteral("goodState")).toString();
    shipState = map.value(QStringLiteral("shipState")).toString();
    dispState = map.value(QStringLiteral("dispState")).toString();
    recvState = map.value(QStringLiteral("recvState")).toString();
    orderState = map.value(QStringLiteral("orderState")).toString();
}
