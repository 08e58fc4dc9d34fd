#include "business/api/QuoteExtBase.h"

#include "business/api/RecordConvert_p.h"

QVariantMap QuoteExtBase::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("regAmt"), regAmt);
    map.insert(QStringLiteral("distAmt"), distAmt);
    map.insert(QStringLiteral("realAmt"), realAmt);
    map.insert(QStringLiteral("preAmt"), preAmt);
    map.insert(QStringLiteral("tailAmt"), tailAmt);
    map.insert(QStringLiteral("disMemo"), disMemo);
    map.insert(QStringLiteral("prePmt"), prePmt);
    map.insert(QStringLiteral("tailPmtt"), tailPmtt);
    map.insert(QStringLiteral("checkDuration"), checkDuration);
    map.insert(QStringLiteral("checkEndTime"), QVariant(qlonglong(checkEndTime)));
    map.insert(QStringLiteral("invAmt"), invAmt);
    map.insert(QStringLiteral("invType"), invType);
    map.insert(QStringLiteral("invTaxNum"), invTaxNum);
    map.insert(QStringLiteral("invTitle"), invTitle);
    map.insert(QStringLiteral("invCorpAddr"), invCorpAddr);
    map.insert(QStringLiteral("invCorpTel"), invCorpTel);
    map.insert(QStringLiteral("invBank"), invBank);
    map.insert(QStringLiteral("invAccntNum"), invAccntNum);
    map.insert(QStringLiteral("invMemo"), invMemo);
    map.insert(QStringLiteral("payAccntType"), payAccntType);
    map.insert(QStringLiteral("payAccntName"), payAccntName);
    map.insert(QStringLiteral("payBank"), payBank);
    map.insert(QStringLiteral("payAccntNum"), payAccntNum);
    map.insert(QStringLiteral("shipType"), shipType);
    map.insert(QStringLiteral("shipContName"), shipContName);
    map.insert(QStringLiteral("shipContTel"), shipContTel);
    map.insert(QStringLiteral("shipProvince"), shipProvince);
    map.insert(QStringLiteral("shipCity"), shipCity);
    map.insert(QStringLiteral("shipDistrict"), shipDistrict);
    map.insert(QStringLiteral("shipAddr"), shipAddr);
    map.insert(QStringLiteral("shipLogistics"), shipLogistics);
    map.insert(QStringLiteral("shipMemo"), shipMemo);
    map.insert(QStringLiteral("shipCollectAmt"), shipCollectAmt);
    return map;
}

void QuoteExtBase::loadMap(const QVariantMap &map)
{
    regAmt = map.value(QStringLiteral("regAmt")).toDouble();
    distAmt = map.value(QStringLiteral("distAmt")).toDouble();
    realAmt = map.value(QStringLiteral("realAmt")).toDouble();
    preAmt = map.value(QStringLiteral("preAmt")).toDouble();
    tailAmt = map.value(QStringLiteral("tailAmt")).toDouble();
    disMemo = map.value(QStringLiteral("disMemo")).toString();
    prePmt = map.value(QStringLiteral("prePmt")).toString();
    tailPmtt = map.value(QStringLiteral("tailPmtt")).toString();
    checkDuration = map.value(QStringLiteral("checkDuration")).toInt();
    checkEndTime = map.value(QStringLiteral("checkEndTime")).toLongLong();
    invAmt = map.value(QStringLiteral("invAmt")).toDouble();
    invType = map.value(QStringLiteral("invType")).toString();
    invTaxNum = map.value(QStringLiteral("invTaxNum")).toString();
    invTitle = map.value(QStringLiteral("invTitle")).toString();
    invCorpAddr = map.value(QStringLiteral("invCorpAddr")).toString();
    invCorpTel = map.value(QStringLiteral("invCorpTel")).toString();
    invBank = map.value(QStringLiteral("invBank")).toString();
    invAccntNum = map.value(QStringLiteral("invAccntNum")).toString();
    invMemo = map.value(QStringLiteral("invMemo")).toString();
    payAccntType = map.value(QStringLiteral("payAccntType")).toString();
    payAccntName = map.value(QStringLiteral("payAccntName")).toString();
    payBank = map.value(QStringLiteral("payBank")).toString();
    payAccntNum = map.value(QStringLiteral("payAccntNum")).toString();
    shipType = map.value(QStringLiteral("shipType")).toString();
    shipContName = map.value(QStringLiteral("shipContName")).toString();
    shipContTel = map.value(QStringLiteral("shipContTel")).toString();
    shipProvince = map.value(QStringLiteral("shipProvince")).toInt();
    shipCity = map.value(QStringLiteral("shipCity")).toInt();
    shipDistrict = map.value(QStringLiteral("shipDistrict")).toInt();
    shipAddr = map.value(QStringLiteral("shipAddr")).toString();
    shipLogistics = map.value(QStringLiteral("shipLogistics")).toString();
    shipMemo = map.value(QStringLiteral("shipMemo")).toString();
    shipCollectAmt = map.value(QStringLiteral("shipCollectAmt")).toDouble();
}
