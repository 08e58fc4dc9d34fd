#include "business/api/InquiryDetail.h"

#include "business/api/RecordConvert_p.h"

QVariantMap InquiryDetail::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("inqUnionID"), inqUnionID);
    map.insert(QStringLiteral("inqUniqSN"), inqUniqSN);
    map.insert(QStringLiteral("inqType"), inqType);
    map.insert(QStringLiteral("appChan"), appChan);
    map.insert(QStringLiteral("sendOID"), sendOID);
    map.insert(QStringLiteral("sendOrg"), sendOrg);
    map.insert(QStringLiteral("inqIP"), inqIP);
    map.insert(QStringLiteral("vinCode"), vinCode);
    map.insert(QStringLiteral("makeID"), QString::number(makeID));
    map.insert(QStringLiteral("seriesID"), QVariant(qlonglong(seriesID)));
    map.insert(QStringLiteral("yearTime"), yearTime);
    map.insert(QStringLiteral("modelID"), QVariant(qlonglong(modelID)));
    map.insert(QStringLiteral("carInfo"), carInfo);
    map.insert(QStringLiteral("carMemo"), carMemo);
    map.insert(QStringLiteral("roomID"), roomID);
    map.insert(QStringLiteral("sendUID"), sendUID);
    map.insert(QStringLiteral("sendName"), sendName);
    map.insert(QStringLiteral("receiverList"), RecordConvert::toVariantList(receiverList));
    map.insert(QStringLiteral("partBill"), RecordConvert::toVariantList(partBill));
    map.insert(QStringLiteral("fileList"), RecordConvert::toVariantList(fileList));
    map.insert(QStringLiteral("description"), description);
    map.insert(QStringLiteral("authUID"), authUID);
    map.insert(QStringLiteral("carLogo"), carLogo);
    return map;
}

void InquiryDetail::loadMap(const QVariantMap &map)
{
    inqUnionID = map.value(QStringLiteral("inqUnionID")).toInt();
    inqUniqSN = map.value(QStringLiteral("inqUniqSN")).toString();
    inqType = map.value(QStringLiteral("inqType")).toString();
    appChan = map.value(QStringLiteral("appChan")).toString();
    sendOID = map.value(QStringLiteral("sendOID")).toInt();
    sendOrg = map.value(QStringLiteral("sendOrg")).toString();
    inqIP = map.value(QStringLiteral("inqIP")).toString();
    vinCode = map.value(QStringLiteral("vinCode")).toString();
    makeID = map.value(QStringLiteral("makeID")).toLongLong();
    seriesID = map.value(QStringLiteral("seriesID")).toLongLong();
    yearTime = map.value(QStringLiteral("yearTime")).toInt();
    modelID = map.value(QStringLiteral("modelID")).toLongLong();
    carInfo = map.value(QStringLiteral("carInfo")).toString();
    carMemo = map.value(QStringLiteral("carMemo")).toString();
    roomID = map.value(QStringLiteral("roomID")).toString();
    sendUID = map.value(QStringLiteral("sendUID")).toInt();
    sendName = map.value(QStringLiteral("sendName")).toString();
    RecordConvert::appendFrom(receiverList, map.value(QStringLiteral("receiverList")));
    RecordConvert::appendFrom(partBill, map.value(QStringLiteral("partBill")));
    RecordConvert::appendFrom(fileList, map.value(QStringLiteral("fileList")));
    description = map.value(QStringLiteral("description")).toString();
    authUID = map.value(QStringLiteral("authUID")).toString();
}
